/*
 * Holds the fixed table of troop texts and star ratings and answers lookups by type and tier.
 * Entry checks both numbers and hands out a reference into the table, or to a shared fallback;
 * Ratings gathers one rating across the tiers by going through Entry. The stars are more than
 * display text: TroopBalance turns the range and fire-rate stars into search radius and seconds
 * between shots, so editing them here changes how a troop fights.
 */
#include "content/units/TroopCatalogue.h"

#include "engine/core/Log.h"

namespace content {
namespace {

using TypeEntries = std::array<TroopEntry, TroopCatalogue::TIER_COUNT>;

// Ratings rise with tier and follow the weapon values (damage per shot, search
// radius, seconds between shots), so each type keeps its profile: snipers reach
// far, rockets hit hard but slowly, turrets and flames fire fast, flames burn close.
const std::array<TypeEntries, TroopCatalogue::TYPE_COUNT> ENTRIES = {{
    {{
        {"Rifleman", "A steady rifle that keeps the front line clear.", 1, 3, 3},
        {"Veteran Rifleman", "Seasoned aim: more lead on target, less wasted.", 2, 3, 3},
        {"Assault Trooper", "A longer barrel, a scope and a heavier vest.", 2, 3, 3},
        {"Storm Sergeant", "Swaps the rifle for a minigun and a wall of bullets.", 3, 3, 4},
        {"Iron Vanguard", "Fully armoured; the minigun barely stops for breath.", 4, 4, 4},
    }},
    {{
        {"Grenadier", "Lobs grenades that shake whole groups of the dead.", 2, 3, 1},
        {"Blast Grenadier", "Bigger charges, thrown a little quicker.", 3, 3, 2},
        {"Demolition Sapper", "Packs enough blast to clear a crowded lane.", 3, 3, 2},
        {"Siege Grenadier", "Heavy shells arcing deep into the horde.", 4, 4, 2},
        {"Thunder Marshal", "Every throw lands like a thunderclap.", 4, 4, 3},
    }},
    {{
        {"Marksman", "Picks off walkers long before they reach the wire.", 2, 5, 1},
        {"Sharpshooter", "A cleaner scope and a surer trigger finger.", 3, 5, 2},
        {"Longshot Scout", "Drops targets at the far edge of the field.", 4, 5, 2},
        {"Ghost Marksman", "Unseen, unhurried and never missing twice.", 5, 5, 3},
        {"Eagle Eye", "One shot, one fallen giant, from any distance.", 5, 5, 3},
    }},
    {{
        {"Rocketeer", "A shoulder tube that punches holes in the horde.", 3, 4, 1},
        {"Tube Gunner", "Faster reloads for a steadier rain of rockets.", 3, 4, 1},
        {"Tank Breaker", "Rockets built for the biggest of the dead.", 4, 4, 1},
        {"Heavy Rocketeer", "Twin tubes and a blast that reaches further.", 5, 4, 2},
        {"Havoc Battery", "A walking rocket battery; nothing big survives it.", 5, 5, 2},
    }},
    {{
        {"Field Tinker", "Sets up a little turret that never stops clicking.", 1, 2, 3},
        {"Turret Mechanic", "Tuned gears for a quicker, harder-hitting turret.", 1, 3, 4},
        {"Twin-Gun Engineer", "Bolts a second barrel onto the turret.", 2, 3, 4},
        {"Arc Engineer", "Charged rounds and a longer sensor mast.", 2, 3, 4},
        {"Chief Artificer", "The outpost's finest machine, humming non-stop.", 3, 3, 5},
    }},
    {{
        {"Torchbearer", "Short reach, but nothing walks through the flames.", 1, 1, 4},
        {"Scorcher", "Hotter fuel that burns through the first rank.", 1, 1, 5},
        {"Inferno Trooper", "Three tanks feed a longer, fiercer jet.", 2, 1, 5},
        {"Blaze Warden", "Holds the line behind a curtain of fire.", 2, 2, 5},
        {"Ember Titan", "A furnace on two legs; the horde melts before it.", 3, 2, 5},
    }},
}};

// The three numbers are damage, range and fire rate, in the field order of TroopEntry. One star
// each keeps the fallback inside the 1 to 5 scale.
const TroopEntry UNKNOWN{"Unknown troop", "", 1, 1, 1};

// Types count from 0 but tiers from 1, so type 0 is valid while tier 0 is not.
bool InTable(int type, int tier) {
    return type >= 0 && type < TroopCatalogue::TYPE_COUNT && tier >= 1 && tier <= TroopCatalogue::TIER_COUNT;
}

}  // namespace

int TroopEntry::Rating(TROOP_RATING rating) const {
    switch (rating) {
        case TROOP_RATING::DAMAGE: return damage;
        case TROOP_RATING::RANGE: return range;
        case TROOP_RATING::FIRE_RATE: return fireRate;
    }
    // Reached only by a value outside the enum; 0 lies below the lowest star rating.
    return 0;
}

const TroopEntry& TroopCatalogue::Entry(int type, int tier) {
    if (!InTable(type, tier)) {
        engine::Log::Warning("TroopCatalogue: no troop of type " + std::to_string(type) + " and tier " +
                             std::to_string(tier));
        // A constant with static lifetime, so the returned reference stays valid just like one
        // into the table.
        return UNKNOWN;
    }
    // Only the tier is shifted: type 3 at tier 4 reads ENTRIES[3][3], the Heavy Rocketeer with 5,
    // 4 and 2 stars.
    return ENTRIES[static_cast<size_t>(type)][static_cast<size_t>(tier - 1)];
}

// Type 2 with DAMAGE gives 2, 3, 4, 5, 5. A type outside the table fails the check in Entry once
// per tier, so it logs five warnings and returns all ones.
std::array<int, TroopCatalogue::TIER_COUNT> TroopCatalogue::Ratings(int type, TROOP_RATING rating) {
    std::array<int, TIER_COUNT> out{};
    for (int tier = 1; tier <= TIER_COUNT; tier++)
        out[static_cast<size_t>(tier - 1)] = Entry(type, tier).Rating(rating);
    return out;
}

}  // namespace content
