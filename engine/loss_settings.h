// The losses dialog of the sky model: how the modules are mounted and the loss
// percentages of the chain from the plane's irradiation to the grid. Toolkit-free.
#pragma once

#include <string>
#include <vector>

namespace juv {

// How the modules are mounted; it sets the NOCT of the cell temperature.
enum class MountingKind { FreeStanding, RoofWithGap, RoofIntegrated };

// The losses dialog. Each percentage lies in kLossMinimum .. kLossMaximum.
inline constexpr double kLossMinimum = 0;    // [%]
inline constexpr double kLossMaximum = 100;  // [%]
struct TLossSettings {
    MountingKind Mounting = MountingKind::RoofWithGap;
    double LossSoiling = 2;        // [%]
    double LossShading = 0;        // [%]
    double LossSnow = 0;           // [%]
    double LossMismatch = 2;       // [%]
    double LossConnections = 0.5;  // [%]
    double LossLid = 1.5;          // light-induced degradation [%]
    double LossNameplate = 1;      // [%]
    double LossAge = 0;            // [%]
    double LossAvailability = 3;   // [%]
    bool operator==(const TLossSettings&) const = default;
};

// "Free-standing", "Roof with gap", "Roof-integrated": the choice's items and stored texts.
std::string mountingName(MountingKind mounting);
// The three mountings in the choice's order.
const std::vector<MountingKind>& mountingKinds();
// The text back; anything unknown is the default mounting.
MountingKind mountingFromName(const std::string& name);
// Whether the text is one of the three names.
bool isMountingName(const std::string& name);
// Nominal operating cell temperature of a mounting [degC]: 45, 49, 58.
double mountingNoct(MountingKind mounting);

}  // namespace juv
