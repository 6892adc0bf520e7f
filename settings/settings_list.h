#pragma once
// The catalogue of every player setting: its storage key, its range and its
// default, the colour and material tables some settings index, and the help
// text the settings screens show per setting. Fixed at compile time.
//
// Ranged entries declare min, max, default, except hud_color and
// ammo_count_size, which declare default before min and max. Button positions
// and sizes are floats in the canvas units of the buttons' anchored
// positions and sizes; positions have no limits, sizes share the four
// buttons_* limits.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/math.h"

namespace bh {

struct SettingsList {
  using Key = std::string_view;
  using i32 = std::int32_t;

  // Controls.
  static constexpr Key sensitivity_key = "sensitivity";
  static constexpr i32 sensitivity_min = 1;
  static constexpr i32 sensitivity_max = 10;
  static constexpr i32 sensitivity_default = 5;

  static constexpr Key sensitivity_aiming_key = "sensitivity_aiming";
  static constexpr i32 sensitivity_aiming_min = 1;
  static constexpr i32 sensitivity_aiming_max = 10;
  // Below the general default of 5, so on default settings aiming uses the lower of the two
  // sensitivities.
  static constexpr i32 sensitivity_aiming_default = 3;

  static constexpr Key joystick_size_key = "joystick_size";
  static constexpr i32 joystick_size_min = 0;
  static constexpr i32 joystick_size_max = 10;
  static constexpr i32 joystick_size_default = 5;

  static constexpr Key joystick_drag_length_key = "joystick_drag_length";
  static constexpr i32 joystick_drag_length_min = 1;
  static constexpr i32 joystick_drag_length_max = 10;
  static constexpr i32 joystick_drag_length_default = 5;

  static constexpr Key joystick_static_key = "joystick_static";
  static constexpr bool joystick_static_default = false;

  // Touch button layout: positions.
  static constexpr Key shoot_button_pos_x_key = "shoot_button_pos_x";
  // Each coordinate has a key of its own because positions are stored as single floats, not as
  // vectors.
  static constexpr Key shoot_button_pos_y_key = "shoot_button_pos_y";
  static constexpr engine::Vec2 shoot_button_pos_default{280.f, -92.5f};

  static constexpr Key reload_button_pos_x_key = "reload_button_pos_x";
  static constexpr Key reload_button_pos_y_key = "reload_button_pos_y";
  static constexpr engine::Vec2 reload_button_pos_default{550.f, -45.f};

  static constexpr Key aim_button_pos_x_key = "aim_button_pos_x";
  static constexpr Key aim_button_pos_y_key = "aim_button_pos_y";
  static constexpr engine::Vec2 aim_button_pos_default{550.f, -150.f};

  static constexpr Key switch_button_pos_x_key = "switch_button_pos_x";
  static constexpr Key switch_button_pos_y_key = "switch_button_pos_y";
  // Aim, reload and switch share x = 550 and sit at y = -150, -45 and 60, which is 105 apart. With
  // their common height of 100 this leaves 5 units between neighbours, provided they are anchored
  // alike; changing one default height or position can make them overlap.
  static constexpr engine::Vec2 switch_button_pos_default{550.f, 60.f};

  static constexpr Key melee_button_pos_x_key = "melee_button_pos_x";
  static constexpr Key melee_button_pos_y_key = "melee_button_pos_y";
  // Shares x = 280 with the shoot button. The two are 65 + 92.5 = 157.5 apart and their half
  // heights add up to 45 + 107.5 = 152.5, so the same 5 units remain if positions mark the button
  // centres.
  static constexpr engine::Vec2 melee_button_pos_default{280.f, 65.f};

  // Touch button layout: sizes (width x height).
  static constexpr Key shoot_button_width_key = "shoot_button_width";
  static constexpr Key shoot_button_height_key = "shoot_button_height";
  // x is the width and y the height. Half of 350 plus half of the neighbours' 180 is 265, against
  // 550 - 280 = 270 between the two columns, again a gap of 5 for centred buttons.
  static constexpr engine::Vec2 shoot_button_size_default{350.f, 215.f};

  static constexpr Key reload_button_width_key = "reload_button_width";
  static constexpr Key reload_button_height_key = "reload_button_height";
  static constexpr engine::Vec2 reload_button_size_default{180.f, 100.f};

  static constexpr Key aim_button_width_key = "aim_button_width";
  static constexpr Key aim_button_height_key = "aim_button_height";
  static constexpr engine::Vec2 aim_button_size_default{180.f, 100.f};

  static constexpr Key switch_button_width_key = "switch_button_width";
  static constexpr Key switch_button_height_key = "switch_button_height";
  static constexpr engine::Vec2 switch_button_size_default{180.f, 100.f};

  static constexpr Key melee_button_width_key = "melee_button_width";
  static constexpr Key melee_button_height_key = "melee_button_height";
  static constexpr engine::Vec2 melee_button_size_default{350.f, 90.f};

  // Size limits shared by all five buttons.
  static constexpr i32 buttons_max_width = 600;
  // The default sizes, from 90 to 350, lie inside 80..600. StoreDefaultButtonLayout writes them
  // without checking, so a new default has to keep within these limits by itself.
  static constexpr i32 buttons_min_width = 80;
  static constexpr i32 buttons_max_height = 600;
  static constexpr i32 buttons_min_height = 80;

  // Touch button style.
  static constexpr Key show_button_text_key = "show_button_text";
  static constexpr bool show_button_text_default = true;

  static constexpr Key button_frame_key = "button_frame";
  static constexpr i32 button_frame_min = 0;
  static constexpr i32 button_frame_max = 3;
  static constexpr i32 button_frame_default = 0;

  static constexpr Key button_color_key = "button_color";
  static constexpr i32 button_color_min = 0;
  // Last valid index of button_colors, which has eight entries. A colour added there stays outside
  // this range until the limit is raised, and removing one would leave 7 pointing past the end.
  static constexpr i32 button_color_max = 7;
  static constexpr i32 button_color_default = 0;

  // An index into button_colors / player_colors; no range fields, changes
  // wrap modulo the table length.
  static constexpr Key player_color_key = "player_color";

  static constexpr Key button_opacity_key = "button_opacity";  // percent
  static constexpr i32 button_opacity_min = 0;
  static constexpr i32 button_opacity_max = 100;
  static constexpr i32 button_opacity_default = 50;

  // Video.
  static constexpr Key field_of_view_key = "field_of_view";  // degrees
  static constexpr i32 field_of_view_min = 20;
  static constexpr i32 field_of_view_max = 130;
  static constexpr i32 field_of_view_default = 70;

  static constexpr Key field_of_view_ads_scaling_key = "field_of_view_ads_scaling";
  static constexpr bool field_of_view_ads_scaling_default = true;

  // 1 low, 2 medium, 3 high, 4 ultra.
  static constexpr Key tex_quality_key = "texture_quality";
  static constexpr i32 texture_quality_min = 1;
  static constexpr i32 texture_quality_max = 4;
  // The default is also the maximum, so one step up from it wraps to 1, the lowest quality. In
  // SettingsApplier, 4 skips no mip levels and 1 skips three.
  static constexpr i32 texture_quality_default = 4;

  static constexpr Key target_fps_key = "target_fps";  // frames per second
  static constexpr i32 target_fps_min = 15;
  static constexpr i32 target_fps_max = 240;
  static constexpr i32 target_fps_default = 60;

  static constexpr Key anisotropic_filtering_key = "anisotropic_filtering";
  static constexpr bool anisotropic_filtering_default = false;

  // Steps of the render resolution below the device's native one.
  static constexpr Key resolution_key = "render_resolution";
  static constexpr i32 resolution_min = 0;
  // The value counts steps, not pixels or percent: from the default 3, one step up gives 4 and the
  // next wraps to 0.
  static constexpr i32 resolution_max = 4;
  static constexpr i32 resolution_default = 3;

  // 0 off, 1 2x, 2 4x, 3 8x multisampling.
  static constexpr Key aa_key = "anti_aliasing";
  static constexpr i32 aa_min = 0;
  // The value is a choice and not a sample count: above 0 the samples are 2 to the power of the
  // value, so 3 stands for 2 * 2 * 2 = 8.
  static constexpr i32 aa_max = 3;
  static constexpr i32 aa_default = 0;

  // 0 off, 1 low, 2 medium, 3 high, 4 ultra.
  static constexpr Key realtime_shadows_key = "realtime_shadows";
  static constexpr i32 realtime_shadows_min = 0;
  static constexpr i32 realtime_shadows_max = 4;
  static constexpr i32 realtime_shadows_default = 0;

  // Audio (volumes in decibels).
  static constexpr Key mute_key = "mute";
  // Mute has its own key, so the volumes keep their stored values while it is on: ChangeMute
  // writes nothing else.
  static constexpr bool mute_default = false;

  static constexpr Key master_volume_key = "master_volume";
  // -50 is the quietest step and not silence: 10^(-50 / 20) is about 0.003 of the full amplitude.
  // SettingsApplier defines a separate level of -80 for muted sound.
  static constexpr i32 master_volume_min = -50;
  static constexpr i32 master_volume_max = 20;
  static constexpr i32 master_volume_default = 0;

  static constexpr Key music_volume_key = "music_volume";
  // Music and effects repeat the master limits as constants of their own, so changing one range
  // leaves the others as they are.
  static constexpr i32 music_volume_min = -50;
  static constexpr i32 music_volume_max = 20;
  static constexpr i32 music_volume_default = 0;

  static constexpr Key effects_volume_key = "effects_volume";
  static constexpr i32 effects_volume_min = -50;
  static constexpr i32 effects_volume_max = 20;
  static constexpr i32 effects_volume_default = 0;

  // Interface.
  static constexpr Key fps_counter_key = "fps_counter";
  static constexpr bool fps_counter_default = false;

  static constexpr Key local_time_key = "local_time";
  static constexpr bool local_time_default = false;

  static constexpr Key player_indicators_key = "player_indicators";
  static constexpr bool player_indicators_default = true;

  // Index into List::hudColors.
  static constexpr Key hud_color_key = "hud_color";
  static constexpr i32 hud_color_default = 0;
  static constexpr i32 hud_color_min = 0;
  // Nine values, 0 to 8, one more than button_colors holds, so a HUD colour must not be used as an
  // index into that table; List::hudColors needs an entry for each of the nine.
  static constexpr i32 hud_color_max = 8;

  static constexpr Key ammo_count_size_key = "ammo_count_size";  // points; 0 hides the counter
  static constexpr i32 ammo_count_size_default = 180;
  static constexpr i32 ammo_count_size_min = 0;
  // A step of 1 above 300 wraps to 0, which hides the counter, and a step of 1 below 0 gives 300.
  static constexpr i32 ammo_count_size_max = 300;

  // Desktop controls beyond the touch game: invert the look's up/down (mouse
  // and pad), and the right stick's own sensitivity, dead zone (percent of
  // the stick's travel) and response curve (the exponent on the stick's
  // deflection: 1 linear, 2 and 3 finer near the centre). There is no aim
  // assist. Written by the third first-run pass.
  static constexpr Key invert_look_key = "invert_look";
  static constexpr bool invert_look_default = false;

  static constexpr Key controller_sensitivity_key = "controller_sensitivity";
  static constexpr i32 controller_sensitivity_min = 1;
  static constexpr i32 controller_sensitivity_max = 10;
  static constexpr i32 controller_sensitivity_default = 5;

  static constexpr Key controller_dead_zone_key = "controller_dead_zone";  // percent
  static constexpr i32 controller_dead_zone_min = 0;
  static constexpr i32 controller_dead_zone_max = 50;
  static constexpr i32 controller_dead_zone_default = 15;

  static constexpr Key controller_curve_key = "controller_response_curve";
  static constexpr i32 controller_curve_min = 1;
  static constexpr i32 controller_curve_max = 3;
  static constexpr i32 controller_curve_default = 2;

  // The rebound controls, "Action=Key:R,Pad:X;..." for the actions that
  // differ from the defaults (see settings/input_bindings.h); empty: defaults.
  static constexpr Key key_bindings_key = "key_bindings";

  // Tints of the touch buttons and of a player's minimap icon, by colour index.
  static constexpr std::array<engine::Vec4, 8> button_colors = {
      engine::Vec4{1.f, 1.f, 1.f, 1.f},  // white
      engine::Vec4{0.f, 0.f, 0.f, 1.f},  // black
      engine::Vec4{1.f, 0.f, 0.f, 1.f},  // red
      engine::Vec4{0.f, 1.f, 0.f, 1.f},  // green
      engine::Vec4{0.f, 0.f, 1.f, 1.f},  // blue
      engine::Vec4{0.f, 1.f, 1.f, 1.f},  // cyan
      engine::Vec4{1.f, 0.f, 1.f, 1.f},  // magenta
      engine::Vec4{1.f, 0.92156863f, 0.015686275f, 1.f},  // yellow
  };

  // Arm and body materials of a player, by the same colour index.
  static constexpr std::array<std::string_view, 8> player_colors = {
      "ArmMaterials/White", "ArmMaterials/Black",   "ArmMaterials/Red",     "ArmMaterials/Green",
      "ArmMaterials/Blue",  "ArmMaterials/Cyan",    "ArmMaterials/Magenta", "ArmMaterials/Yellow",
  };

  // Help texts of the settings screens, by help index.
  static constexpr std::array<std::string_view, 23> settingsInfo = {
      "The sensitivity used when looking around.",
      "The sensitivity used when looking around while aiming down the sight.",
      "The size of the joystick.",
      "How far you can drag the joystick, can also be seen as the joystick's sensitivity.",
      "Should the joystick be in the same place and always be visible?",
      "The main camera's field of view in degrees. Higher field of view means greater visibility and more to "
      "render, which may decrease performance.\n(Targets: GPU)",
      "Should the field of view get lower (zoom) when aiming down the sight?",
      "Lower texture quality means less memory used, setting it to lower than medium will have minimal impact on "
      "memory usage.\n(Targets: Memory)",
      "How many frames per second should the game target? May not work on some devices.\n(Targets: CPU, GPU)",
      "Improves the texture quality from certain viewing angles but decreases performance.\n(Targets: GPU)",
      "The resolution which the game will be rendered at based on your device's native resolution. Lowering "
      "resolution will greatly increase performance and battery life.\n(Targets: GPU)",
      "Multisample anti-aliasing. Reduces edge jagginess but is also very expensive.\n(Targets: GPU)",
      "Displays realtime shadows on robots and weapons, but is very expensive to render.\n(Targets: GPU)",
      "Turn on/off all sounds.",
      "Affects all sounds.",
      "Affects music in the menu and ambient sounds in-game.",
      "Affects all sound effects, both in the menu and in-game.",
      "A performance counter which displays current frames per second as well as the current render time for each "
      "frame in milliseconds.",
      "A digital clock which shows the device's (your local) time. Useful if you have a time to keep!",
      "Show where other players are in-game.\n(Targets: CPU)",
      "Changes the color of certain HUD elements such as crosshair, ammo counter and score.",
      "Changes the size of the ammo counter. Measured in points. Set to 0 to disable the ammo counter.",
      "Changes your player color.",
  };
};

}  // namespace bh
