// "Multi-String": the string checks, the array totals, the strings' energy, the inverter
// inputs and, in the sky model, each string's plane.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "workflow/workflow_page.h"

namespace juv {

class StringsPage : public WorkflowPage {
public:
    // Wires each string's lists, counts, input and plane to their handlers.
    explicit StringsPage(DesignWorkflow& workflow);

    // The string check, step by step; throws std::invalid_argument when a count text is
    // not an integer (the calling event drops it).
    double updata_A() { return updataString(StrA); }
    double updata_B() { return updataString(StrB); }
    double updata_C() { return updataString(StrC); }
    double updataString(StringId s);
    void KKKA() { kkk(StrA); }
    void KKKB() { kkk(StrB); }
    void KKKC() { kkk(StrC); }
    // Every string's yearly energy and the yield again, then the page gating.
    void energy_sum_page3_page4();

    // the page's events, by string
    void makerChanged(StringId s);
    void typeChanged(StringId s);
    void countChanged(StringId s, bool parallel);
    void inputChanged(StringId s);

    // The string's module type by name (its maker list shows the maker already) and its
    // counts, read-only; the string is not checked and holds no modules.
    void keepStringWithoutData(StringId s, const std::string& type, int parallel, int perString);
    bool stringKept(StringId s) const { return keptStrings_[s]; }
    void forgetKeptStrings() { keptStrings_ = {}; }

    // A module type is chosen for the string (its type text is neither empty nor the prompt).
    bool moduleTypeChosen(StringId s) const;
    bool stringInUse(StringId s) const;
    // Every string in use checked again, with its DC run and the AC run (a new inverter).
    void recheckStringsInUse();
    // The rows at the design temperatures after one of them changed.
    void recheckDesignTemperatureRows();
    // The input choices show on two-input models only.
    void showInputChoices();
    void clearString(StringId s);
    void clearStringMarks(StringId s);
    // The DC/AC ratio on "Multi-String" and in the System List; empty clears them.
    void showDcAc(std::optional<double> ratio);
    // "Parallel n Group", "Series n Block" of a string as its counts stand.
    void showWiringTexts(StringId id);

    // --- "System List" formats
    std::string stringNotSelectedText(StringId s) const;
    std::string stringModuleText(StringId s, const TModuleData& module) const;

    // --- planes of the sky model
    // Shown in the sky model, an own plane's angles with it.
    void showPlaneInputs();
    // Every string back on the site plane (New Design).
    void resetPlanes();

private:
    void showAdvice(TStringAdvice advice);
    void readCounts(StringId s);
    void clearWholeArray(StringId s);
    void dropString(StringId s);
    bool loadStringModule(StringId s);
    void showStringFigures(StringId s);
    void judgeString(StringId s);
    void refreshStringCables(StringId s);
    void showArrayTotals();
    void showInputCurrents();
    TStringAdvice adviceFor(StringId s) const;
    void kkk(StringId s);
    void stringEnergy(StringId s, double coefficient);
    void showWiringOfStringInUse(StringId id);
    void planeChosen(StringId s);
    void planeTyped(StringId s);
    void readPlane(StringId s);

    std::array<bool, 3> keptStrings_{};
    // The check of the string in hand showed the danger message already.
    bool warned_ = false;
    bool planeReading_ = true;  // false while code sets a plane's inputs one by one
};

}  // namespace juv
