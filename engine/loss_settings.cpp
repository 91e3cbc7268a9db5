/*
 * Maps each mounting kind to its display name and its NOCT in degrees Celsius, and reads a kind
 * back from a name. The name lookups walk the same three-kind list through mountingName, so a name
 * matches only when it equals that text exactly, case included.
 */
#include "engine/loss_settings.h"

namespace juv {

std::string mountingName(MountingKind mounting) {
    switch (mounting) {
        case MountingKind::FreeStanding:
            return "Free-standing";
        case MountingKind::RoofWithGap:
            return "Roof with gap";
        case MountingKind::RoofIntegrated:
            return "Roof-integrated";
    }
    // Reached only for a value outside the three enumerators, which then shows as roof with gap.
    return "Roof with gap";
}

const std::vector<MountingKind>& mountingKinds() {
    static const std::vector<MountingKind> kinds{
        MountingKind::FreeStanding, MountingKind::RoofWithGap, MountingKind::RoofIntegrated};
    return kinds;
}

MountingKind mountingFromName(const std::string& name) {
    for (MountingKind kind : mountingKinds())
        if (name == mountingName(kind)) return kind;
    // An unknown name gives the default Mounting of a new TLossSettings.
    return TLossSettings{}.Mounting;
}

bool isMountingName(const std::string& name) {
    for (MountingKind kind : mountingKinds())
        if (name == mountingName(kind)) return true;
    return false;
}

double mountingNoct(MountingKind mounting) {
    switch (mounting) {
        case MountingKind::FreeStanding:
            return 45;
        case MountingKind::RoofWithGap:
            return 49;
        case MountingKind::RoofIntegrated:
            return 58;
    }
    // A value outside the enumerators gets the roof-with-gap NOCT, matching its name above.
    return 49;
}

}  // namespace juv
