/*
 * Ties the component and field names used in scene data to the C++ types and members they fill.
 * registerOnlineComponents is the entry point: it runs the helpers for controls, chat and
 * scrolling, then registers the matchmaking, lobby and browser components itself. Plain members
 * are bound with field(), while the toolkit controls mostly go through setter() so that their own
 * set methods run. The strings are the contract with the data: a C++ member can be renamed freely,
 * but a changed string no longer matches data that uses the old one.
 */
#include "online/register.h"

#include <nlohmann/json.hpp>

#include "content/loader/component_registry.h"
#include "online/chat_controller.h"
#include "online/chat_key.h"
#include "online/chat_ui_controller.h"
#include "online/chat_window.h"
#include "online/create_custom.h"
#include "online/custom_chat_input.h"
#include "online/discord_controller.h"
#include "online/lobby_cam.h"
#include "online/lobby_manager.h"
#include "online/lobby_ui_controller.h"
#include "online/matchmaker.h"
#include "online/network_controller.h"
#include "online/online_ui_action.h"
#include "online/server_browser.h"
#include "online/server_info.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace bh {

namespace {

// A reference field of a control written through its setter.
template <class Control, class Target>
auto referenceSetter(void (Control::*set)(Target*)) {
  // The returned reader copies the member pointer, so one helper serves any setter that takes a
  // pointer to a component.
  return [set](Control& c, const content::Json& v, content::FieldContext& ctx) {
    // The reference is handed over as a deferred callback instead of being resolved here, since
    // the target object may not be built yet while this field is read. The callback keeps the
    // control by reference, so the control must stay at the same address until it runs. A
    // reference without an object calls the setter with null.
    ctx.deferReference(v, [&c, set](engine::GameObject* o) { (c.*set)(o ? o->getComponent<Target>() : nullptr); });
  };
}

// Adds the two fields that Button, Toggle and InputField share. The builder comes by reference, so
// the caller goes on adding its own fields to the same type.
template <class Control>
void selectableFields(content::ComponentRegistry::TypeBuilder<Control>& b) {
  b.setter("targetGraphic", referenceSetter<Control, ui::Graphic>(&Control::setTargetGraphic));
  b.setter("interactable", [](Control& c, const content::Json& v, content::FieldContext& ctx) {
    // The starting value only gives readField something to write into. When the read fails the
    // setter is not called, and the control keeps the state it was constructed with.
    bool on = true;
    if (content::readField(v, on, ctx)) c.setInteractable(on);
  });
}

void registerControls(content::ComponentRegistry& registry) {
  auto button = registry.type<ui::Button>("Button");
  selectableFields(button);

  auto toggle = registry.type<ui::Toggle>("Toggle");
  selectableFields(toggle);
  // This graphic is separate from the targetGraphic added above: a toggle has both, and each goes
  // to its own setter.
  toggle.setter("graphic", referenceSetter<ui::Toggle, ui::Graphic>(&ui::Toggle::setGraphic));
  // The state from data is set without notifying, so loading a toggle that is already on does not
  // run its listeners as if a player had pressed it.
  toggle.setter("isOn", [](ui::Toggle& t, const content::Json& v, content::FieldContext& ctx) {
    bool on = false;
    if (content::readField(v, on, ctx)) t.setIsOnWithoutNotify(on);
  });

  auto field = registry.type<ui::InputField>("InputField");
  selectableFields(field);
  // The target type decides what is looked up on the referenced object: the typed text must be a
  // ui::Text, while the placeholder may be any ui::Graphic.
  field.setter("textComponent", referenceSetter<ui::InputField, ui::Text>(&ui::InputField::setTextComponent));
  field.setter("placeholder", referenceSetter<ui::InputField, ui::Graphic>(&ui::InputField::setPlaceholder));
  field.setter("characterLimit", [](ui::InputField& f, const content::Json& v, content::FieldContext& ctx) {
    int limit = 0;
    if (content::readField(v, limit, ctx)) f.setCharacterLimit(limit);
  });
}

void registerChat(content::ComponentRegistry& registry) {
  // The chat types bind their members directly, without setters, so a value from data lands in the
  // member and no code of the component runs at that moment.
  registry.type<ChatController>("ChatController").field("chatWindow", &ChatController::chatWindow);
  registry.type<ChatWindow>("ChatWindow")
      .field("chatText", &ChatWindow::chatText)
      .field("maxMsgs", &ChatWindow::maxMsgs)
      .field("msgLifeTime", &ChatWindow::msgLifeTime);
  registry.type<ChatUIController>("ChatUIController")
      .field("typing", &ChatUIController::typing)
      .field("gr", &ChatUIController::gr)
      .field("chatCanvas", &ChatUIController::chatCanvas)
      .field("typingHiddenPos", &ChatUIController::typingHiddenPos)
      .field("typingVisiblePos", &ChatUIController::typingVisiblePos)
      .field("currentTypingPos", &ChatUIController::currentTypingPos)
      .field("chatMoveSpeed", &ChatUIController::chatMoveSpeed)
      .field("keyboard", &ChatUIController::keyboard)
      .field("keyboardHint", &ChatUIController::keyboardHint)
      .field("typingFieldOnlyPos", &ChatUIController::typingFieldOnlyPos);
  registry.type<CustomChatInput>("CustomChatInput")
      .field("charLimit", &CustomChatInput::charLimit)
      .field("upperCase", &CustomChatInput::upperCase)
      .field("inputText", &CustomChatInput::inputText)
      .field("buttonsAffectedUpperCase", &CustomChatInput::buttonsAffectedUpperCase)
      .field("changeKeyboardButtonText", &CustomChatInput::changeKeyboardButtonText)
      .field("qwertyKeyboard", &CustomChatInput::qwertyKeyboard)
      .field("symbolsKeyboard", &CustomChatInput::symbolsKeyboard)
      .field("removalSpeed", &CustomChatInput::removalSpeed);
  // Both values are stored per key object, so one ChatKey type covers the whole on-screen keyboard
  // and the data tells the keys apart.
  registry.type<ChatKey>("ChatKey").field("operation", &ChatKey::operation).field("character", &ChatKey::character);
  // The typing panel's own raycaster comes from data.
  if (!registry.find("GraphicRaycaster")) registry.type<ui::GraphicRaycaster>("GraphicRaycaster");
}

// The server browser's scrolling list.
void registerScrolling(content::ComponentRegistry& registry) {
  // Registered only if the name is still free, so an earlier registration of RectMask stays in
  // force.
  if (!registry.find("RectMask")) registry.type<ui::RectMask>("RectMask");
  // This return leaves the whole function. A registration added below it would be skipped whenever
  // ScrollRect is already known, so unrelated types belong above this line.
  if (registry.find("ScrollRect")) return;
  registry.type<ui::ScrollRect>("ScrollRect")
      .setter("content", referenceSetter<ui::ScrollRect, ui::RectTransform>(&ui::ScrollRect::setContent))
      .setter("viewport", referenceSetter<ui::ScrollRect, ui::RectTransform>(&ui::ScrollRect::setViewport))
      .setter("vertical", [](ui::ScrollRect& s, const content::Json& v, content::FieldContext& ctx) {
        // The two axes start from different values, but as with the controls these count for
        // nothing unless the read succeeds.
        bool on = true;
        if (content::readField(v, on, ctx)) s.setVertical(on);
      })
      .setter("horizontal", [](ui::ScrollRect& s, const content::Json& v, content::FieldContext& ctx) {
        bool on = false;
        if (content::readField(v, on, ctx)) s.setHorizontal(on);
      });
}

}  // namespace

// The checks with find() see only what was registered before this call. Code that brings its own
// GraphicRaycaster, RectMask or ScrollRect therefore has to register it first to take precedence;
// the other types here are registered without such a check.
void registerOnlineComponents(content::ComponentRegistry& registry) {
  registerControls(registry);
  registerChat(registry);
  registerScrolling(registry);

  registry.type<Matchmaker>("Matchmaker")
      .field("nameInput", &Matchmaker::nameInput)
      .field("gameInfoText", &Matchmaker::gameInfoText)
      .field("gameInfoUpdateInterval", &Matchmaker::gameInfoUpdateInterval);

  registry.type<NetworkController>("NetworkController")
      .field("gameoverWaitTime", &NetworkController::gameoverWaitTime)
      .field("roomInfoText", &NetworkController::roomInfoText)
      .field("waitForPlayers", &NetworkController::waitForPlayers)
      .field("waitForFinish", &NetworkController::waitForFinish);

  // The per-player members and the two vote texts are filled from data like the single values, so
  // the layout of the lobby can change without touching this code as long as the names stay.
  registry.type<LobbyManager>("LobbyManager")
      .field("roomNameText", &LobbyManager::roomNameText)
      .field("playerCountText", &LobbyManager::playerCountText)
      .field("timeUntilStartText", &LobbyManager::timeUntilStartText)
      .field("playerRanks", &LobbyManager::playerRanks)
      .field("playerRanksIcons", &LobbyManager::playerRanksIcons)
      .field("playerNames", &LobbyManager::playerNames)
      .field("readyIcon", &LobbyManager::readyIcon)
      .field("playerPings", &LobbyManager::playerPings)
      .field("testLabVotesText", &LobbyManager::testLabVotesText)
      .field("yfelCorpVotesText", &LobbyManager::yfelCorpVotesText)
      .field("readyColor", &LobbyManager::readyColor)
      .field("notReadyColor", &LobbyManager::notReadyColor)
      .field("lobbyWaitTime", &LobbyManager::lobbyWaitTime)
      .field("minPlayersToStart", &LobbyManager::minPlayersToStart)
      .field("pingSyncTime", &LobbyManager::pingSyncTime);

  registry.type<LobbyUIController>("LobbyUIController")
      .field("menuGroup", &LobbyUIController::menuGroup)
      .field("backdropGroup", &LobbyUIController::backdropGroup);
  registry.type<LobbyCam>("LobbyCam").field("waitingUI", &LobbyCam::waitingUI);
  // Has no fields to fill: the data can only place the component on an object.
  registry.type<DiscordController>("DiscordController");
  // The operation is kept as text here and is not checked on loading. map and amount are accepted
  // for every action, although only SelectMap and the two steppers use them.
  registry.type<OnlineUIAction>("OnlineUIAction")
      .field("operation", &OnlineUIAction::operation)
      .field("map", &OnlineUIAction::map)
      .field("amount", &OnlineUIAction::amount);

  registry.type<CreateCustom>("CreateCustom")
      .field("nameInput", &CreateCustom::nameInput)
      .field("playersAmountText", &CreateCustom::playersAmountText)
      .field("isVisibleText", &CreateCustom::isVisibleText)
      .field("visibilityDesc", &CreateCustom::visibilityDesc)
      .field("publicDesc", &CreateCustom::publicDesc)
      .field("privateDesc", &CreateCustom::privateDesc)
      .field("playersAmountDefault", &CreateCustom::playersAmountDefault)
      .field("playersAmountMin", &CreateCustom::playersAmountMin)
      .field("playersAmountMax", &CreateCustom::playersAmountMax)
      .field("isVisibleDefault", &CreateCustom::isVisibleDefault);
  // Only the set-up values are bound. The sort and hide switches are left out, so each browser
  // starts with the defaults of the class: unsorted, full rooms hidden, playing rooms shown.
  registry.type<ServerBrowser>("ServerBrowser")
      .field("roomButtonFab", &ServerBrowser::roomButtonFab)
      .field("roomButtonParent", &ServerBrowser::roomButtonParent)
      .field("lookingText", &ServerBrowser::lookingText)
      .field("nameInput", &ServerBrowser::nameInput)
      .field("roomListUpdateRate", &ServerBrowser::roomListUpdateRate)
      .field("spacingBetweenButtons", &ServerBrowser::spacingBetweenButtons);
  // _roomName is deliberately no data field: it stays empty until SetInfo fills it, and JoinRoom
  // does nothing while it is empty.
  registry.type<ServerInfo>("ServerInfo")
      .field("roomName", &ServerInfo::roomName)
      .field("players", &ServerInfo::players)
      .field("gameState", &ServerInfo::gameState)
      .field("mapName", &ServerInfo::mapName);
}

}  // namespace bh
