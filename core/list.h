#pragma once
// The game's table of constants: reward factors, the currency id, the keys of
// stored values, the ordered weapon, sight and camouflage ids, camouflage
// material paths, the HUD palette and the level-experience table. Everything
// is fixed at compile time; the helpers answer the lookups the game repeats.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace bh {

struct List {
  // Rewards and economy.
  static constexpr std::int32_t cfr = 20;     // coins per round reached beyond the first
  static constexpr std::int32_t cfk = 2;      // coins per robot kill
  static constexpr std::int32_t cfrev = 5;    // coins per revive
  static constexpr std::int32_t cfa = 50;     // coins per fully watched rewarded advertisement
  static constexpr std::int32_t pointsForRevive = 100;
  static constexpr std::string_view currencyName = "coins";
  static constexpr float leavePenalty = 0.6f;  // coin factor when leaving a running match
  // A count, not a key: rewarded advertisements that pay per calendar day.
  static constexpr std::int32_t max_ads_per_day_key = 4;
  static constexpr std::int32_t level_max = 100;

  // Keys of stored values.
  static constexpr std::string_view last_level_loaded_key = "last_level_loaded";
  static constexpr std::string_view last_day_earned_key = "last_day_earned";
  static constexpr std::string_view ads_watched_today_key = "ads_watched_today";
  static constexpr std::string_view has_viewed_tut_key = "has_viewed_tut";
  static constexpr std::string_view times_started_for_rating_key = "times_started_for_rating";
  static constexpr std::string_view rounds_testlab_key = "rounds_testlab";
  static constexpr std::string_view rounds_yfelcorp_key = "rounds_yfelcorp";
  static constexpr std::string_view total_xp_key = "total_xp";

  // Position = weapon index everywhere weapons are counted.
  static constexpr std::array<std::string_view, 13> weaponSKUs = {
      "WEAPON_PISTOL_01", "WEAPON_PISTOL_02", "WEAPON_PISTOL_03", "WEAPON_SMG_01",   "WEAPON_SMG_02",
      "WEAPON_SMG_03",    "WEAPON_SMG_04",    "WEAPON_RIFLE_01",  "WEAPON_RIFLE_02", "WEAPON_RIFLE_03",
      "WEAPON_SHOTGUN_01", "WEAPON_MELEE_01", "WEAPON_MELEE_02",
  };

  // By sight index; a sight's item id is the weapon id followed by its suffix.
  static constexpr std::array<std::string_view, 4> sightSKUs = {"_NONE", "_IRON", "_RDS", "_ACOG"};

  // By camouflage index.
  static constexpr std::array<std::string_view, 12> camoSKUs = {
      "camo_standard", "camo_light",     "camo_firstsnow", "camo_orange", "camo_red",     "camo_blue",
      "camo_stripeyblue", "camo_honeycomb", "camo_pixels", "camo_sharp",  "camo_digital", "camo_fade",
  };

  static constexpr std::string_view camo_standard_path = "Weapons/Camos/CamoStandard";
  static constexpr std::string_view camo_light_path = "Weapons/Camos/CamoLight";
  static constexpr std::string_view camo_firstsnow_path = "Weapons/Camos/CamoFirstSnow";
  static constexpr std::string_view camo_orange_path = "Weapons/Camos/CamoOrange";
  static constexpr std::string_view camo_red_path = "Weapons/Camos/CamoRed";
  static constexpr std::string_view camo_blue_path = "Weapons/Camos/CamoBlue";
  static constexpr std::string_view camo_stripeyblue_path = "Weapons/Camos/CamoStripeyBlue";
  static constexpr std::string_view camo_honeycomb_path = "Weapons/Camos/CamoHoneycomb";
  static constexpr std::string_view camo_pixels_path = "Weapons/Camos/CamoPixels";
  static constexpr std::string_view camo_sharp_path = "Weapons/Camos/CamoSharp";
  static constexpr std::string_view camo_digital_path = "Weapons/Camos/CamoDigital";
  static constexpr std::string_view camo_fade_path = "Weapons/Camos/CamoFade";

  // By camouflage index, the same order as camoSKUs.
  static constexpr std::array<std::string_view, 12> camoPaths = {
      camo_standard_path,    camo_light_path,     camo_firstsnow_path, camo_orange_path,
      camo_red_path,         camo_blue_path,      camo_stripeyblue_path, camo_honeycomb_path,
      camo_pixels_path,      camo_sharp_path,     camo_digital_path,   camo_fade_path,
  };

  // HUD palette by HUD colour index: red, green, blue, alpha in 0..1.
  static constexpr std::array<engine::Vec4, 9> hudColors = {
      engine::Vec4{1.f, 1.f, 1.f, 1.f},   engine::Vec4{0.f, 0.f, 0.f, 1.f}, engine::Vec4{0.5f, 0.5f, 0.5f, 1.f},
      engine::Vec4{1.f, 0.f, 0.f, 1.f},   engine::Vec4{0.f, 1.f, 0.f, 1.f}, engine::Vec4{0.f, 0.f, 1.f, 1.f},
      engine::Vec4{0.f, 1.f, 1.f, 1.f},   engine::Vec4{1.f, 0.f, 1.f, 1.f},
      engine::Vec4{1.f, 0.92156863f, 0.015686275f, 1.f},
  };
  // The palette entry of a stored HUD colour index; an index outside the
  // palette (a damaged store) gives the first colour.
  static constexpr engine::Vec4 HudColor(std::int32_t index) {
    return hudColors[index >= 0 && static_cast<size_t>(index) < hudColors.size() ? static_cast<size_t>(index) : 0];
  }
  static constexpr std::array<std::string_view, 9> hudColorsNames = {
      "White", "Black", "Gray", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow",
  };

  // Entry i: experience from level i to level i + 1 (levels from 0).
  static constexpr std::array<std::int32_t, 52> levelXp = {
      1500,   3250,   5500,   7500,   10500,  12500,  16000,  18500,  21000,  24500,  27500,  30000,  36000,
      40500,  45500,  50500,  56000,  61500,  67500,  74000,  80000,  85500,  93500,  101000, 108000, 115500,
      123500, 132000, 140000, 148500, 157500, 164000, 172000, 187500, 197000, 210500, 225500, 235000, 246500,
      252000, 262000, 273500, 285000, 294500, 300000, 313500, 325000, 333000, 346500, 358000, 360000, 364500,
  };

  static constexpr std::string_view sightKeySuffix = "_SIGHT";
  static constexpr std::string_view camoKeySuffix = "_CAMO";

  // The material path of a stored camouflage index; any index outside 1..11
  // gives the standard camouflage.
  static constexpr std::string_view camoPath(std::int32_t camoIndex) {
    return camoIndex >= 1 && camoIndex <= 11 ? camoPaths[static_cast<std::size_t>(camoIndex)] : camo_standard_path;
  }

  // Experience needed to leave `level`; at or beyond the end of the table the
  // last entry applies, and a negative level counts as level 0.
  static constexpr std::int32_t levelExperience(std::int32_t level) {
    if (level < 0) return levelXp.front();
    if (static_cast<std::size_t>(level) >= levelXp.size()) return levelXp.back();
    return levelXp[static_cast<std::size_t>(level)];
  }

  // "<weapon id>_SIGHT": stored sight index of that weapon.
  static std::string sightKey(std::string_view weaponId);
  // "<weapon id>_CAMO": stored camouflage index of that weapon.
  static std::string camoKey(std::string_view weaponId);
  // Shop item id of a sight on a weapon, e.g. "WEAPON_SMG_01_RDS"; an index
  // outside the sight list gives the "_NONE" item.
  static std::string sightItemId(std::string_view weaponId, std::int32_t sightIndex);

  // A melee weapon has no sight and no camouflage.
  static constexpr bool isMelee(std::string_view itemId) { return itemId.find("MELEE") != std::string_view::npos; }

  // Position of `weaponId` in weaponSKUs, or -1.
  static constexpr std::int32_t weaponIndex(std::string_view weaponId) {
    for (std::size_t i = 0; i < weaponSKUs.size(); ++i) {
      if (weaponSKUs[i] == weaponId) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
};

}  // namespace bh
