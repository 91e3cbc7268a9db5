// The inverter and module entry forms without their windows: which entry gets the
// focus, which message shows, what reaches the catalogue and what does not.
#include "workflow/entry_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/number_format.h"

namespace juv {
namespace {

using Strings = std::vector<std::string>;

// A picture with a NUL and high bytes inside: it must arrive unchanged.
const std::string kPicture("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00pic\xFF\xD9", 16);

// The examples the inverter form shows, as a designer would type them.
Strings inverterExample(const std::string& model = "JUV-T1") {
    return {model,         "-25～＋60℃", "IP65(outdoor)",
            "<45",         "RS485",      "Frequency Transformer",
            "436*298*231", "30Kg",       "3     ",
            "3.3  ",       "450",        "200",
            "200-400",     "15",         "Dip water terminal Blocks",
            "3",           "3.3",        "180～260VAC",
            "50/60±1.5Hz", "≤3%",        ">0.99",
            "0.947",       "0.934"};
}

Strings moduleExample(const std::string& maker = "3S",
                      const std::string& type = "Solar Generator MegaSlate") {
    return {maker,   type,   "136",  "30.00", "4.60", "36.00",   "4.90", "715",
            "10.60", "1.28", "POLY", "-0.33", "0.05", "-118.80", "2.45"};
}

// Shows every user text marked, so a message that skips the lookup stands out.
class MarkedTexts : public UserTexts {
public:
    std::string text(const std::string& designed) const override { return "<" + designed + ">"; }
};

// Remembers every catalogue call; can fail at each step the forms use.
class FakeCatalogue : public Catalogue {
public:
    std::vector<TInverterData> inverters;
    std::vector<TModuleData> modules;
    std::vector<std::string> calls;
    std::string failing;          // the operation that throws
    bool insertLosesRow = false;  // an insert that the next statement does not see

    std::vector<std::string> ListCountries() override { return {}; }
    std::vector<std::string> ListCities(const std::string&) override { return {}; }
    bool LoadSite(const std::string&, const std::string&, TSiteClimate&) override { return false; }
    std::vector<std::string> ListModuleMakers() override { return {}; }
    std::vector<std::string> ListModuleTypes(const std::string&) override { return {}; }
    std::optional<TModuleData> LoadModule(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<TInverterData> LoadInverter(const std::string&) override { return std::nullopt; }

    bool InverterExists(const std::string& model) override {
        call("InverterExists");
        return std::any_of(inverters.begin(), inverters.end(),
                           [&](const TInverterData& d) { return d.inverter_type == model; });
    }
    void InsertInverter(const TInverterData& inverter) override {
        call("InsertInverter");
        if (!insertLosesRow) inverters.push_back(inverter);
    }
    bool StoreInverterPicture(const std::string& model, const std::string& jpeg) override {
        call("StoreInverterPicture");
        for (TInverterData& d : inverters) {
            if (d.inverter_type != model) continue;
            d.pic = jpeg;
            return true;
        }
        return false;
    }
    bool ModuleExists(const std::string& maker, const std::string& type) override {
        call("ModuleExists");
        return std::any_of(modules.begin(), modules.end(), [&](const TModuleData& m) {
            return m.product_name == maker && m.strings_type == type;
        });
    }
    void InsertModule(const TModuleData& module) override {
        call("InsertModule");
        modules.push_back(module);
    }

private:
    void call(const std::string& operation) {
        calls.push_back(operation);
        if (operation == failing) throw CatalogueError(operation + " failed");
    }
};

// One log for messages, focus moves and clearing, so that their order shows.
class FormLog : public Messages, public EntryFormView {
public:
    Strings events;
    void show(const std::string& text) override { events.push_back("message " + text); }
    void focusEntry(int index) override {
        events.push_back("focus Edit" + std::to_string(index + 1));
    }
    void clearForm() override {
        events.push_back("clear");
        if (inverter != nullptr)
            *inverter = InverterEntries{Strings(kInverterEntryCount), false, {}};
    }
    InverterEntries* inverter = nullptr;  // the form the clearing step empties
};

class InverterForm : public ::testing::Test {
protected:
    InverterForm() {
        log.inverter = &form;
        form = {inverterExample(), true, kPicture};
    }
    EntryOutcome ok() { return inverterEntryOk(form, catalogue, texts, log, log); }
    const TInverterData& stored() const { return catalogue.inverters.back(); }

    FakeCatalogue catalogue;
    MarkedTexts texts;
    FormLog log;
    InverterEntries form;
};

TEST_F(InverterForm, ReportsTheEmptyEntriesOneAtATimeThenTheMissingPicture) {
    form = {Strings(kInverterEntryCount), false, {}};
    for (int index = 0; index < kInverterEntryCount; ++index) {
        log.events.clear();
        ASSERT_EQ(ok(), EntryOutcome::EntryEmpty);
        // Focus first, then the message.
        EXPECT_EQ(log.events, (Strings{"focus Edit" + std::to_string(index + 1),
                                       "message <Please check if some unit not filled!>"}));
        form.texts[static_cast<std::size_t>(index)] =
            inverterExample()[static_cast<std::size_t>(index)];
    }
    log.events.clear();
    EXPECT_EQ(ok(), EntryOutcome::PictureMissing);
    EXPECT_EQ(log.events, Strings{"message <Please load this inverter picture!>"});
    EXPECT_TRUE(catalogue.calls.empty());
}

TEST_F(InverterForm, BlanksCountAsFilled) {
    form.texts[1] = " ";
    form.texts[12] = "   ";
    EXPECT_EQ(ok(), EntryOutcome::Saved);
    EXPECT_EQ(stored().work_temp, " ");
    EXPECT_EQ(stored().mpp_range, "   ");
}

TEST_F(InverterForm, SavesTheDataSheetAndThenThePicture) {
    EXPECT_EQ(ok(), EntryOutcome::Saved);
    EXPECT_TRUE(log.events.empty());  // no message confirms the save
    EXPECT_EQ(catalogue.calls,
              (Strings{"InverterExists", "InsertInverter", "StoreInverterPicture"}));
    const TInverterData& d = stored();
    // Texts as entered.
    EXPECT_EQ(d.inverter_type, "JUV-T1");
    EXPECT_EQ(d.work_temp, "-25～＋60℃");
    EXPECT_EQ(d.max_v, "450");
    EXPECT_EQ(d.mpp_range, "200-400");
    EXPECT_EQ(d.input_maxI, "15");
    EXPECT_EQ(d.output_ACpower, "3");
    EXPECT_EQ(d.output_ACpower_max, "3.3");
    EXPECT_EQ(d.range_hz, "50/60±1.5Hz");
    EXPECT_EQ(d.zongxiebo, "≤3%");
    EXPECT_EQ(d.factor_power, ">0.99");
    // Converted: the blanks of "3     " and "3.3  " are gone.
    EXPECT_EQ(d.power_erding, "3");
    EXPECT_EQ(d.power_DC_MAX, "3.3");
    EXPECT_EQ(d.MPP_min, "200");
    EXPECT_DOUBLE_EQ(d.MPP_min_value, 200);
    // Efficiencies: 0.947 * 100 = 94.7 in the general format, the fraction as entered.
    EXPECT_EQ(d.xiaolv_max, "94.7%");
    EXPECT_EQ(d.xiaolv_zuida, "0.947");
    EXPECT_DOUBLE_EQ(d.xiaolv_zuida_value, 0.947);
    EXPECT_EQ(d.xiaolv_ouzhou, "93.4%");
    EXPECT_EQ(d.xiaolv_erding, "0.934");
    EXPECT_DOUBLE_EQ(d.xiaolv_erding_value, 0.934);
    EXPECT_EQ(d.pic, kPicture);
}

TEST_F(InverterForm, StoresNumbersWithAPointWhateverTheLocale) {
    setDecimalSeparator(',');
    const EntryOutcome outcome = ok();
    setDecimalSeparator('.');
    ASSERT_EQ(outcome, EntryOutcome::Saved);
    EXPECT_EQ(stored().xiaolv_max, "94.7%");
    EXPECT_EQ(stored().power_DC_MAX, "3.3");
}

TEST_F(InverterForm, AnEntryThatDoesNotConvertStoresNothingAndSaysNothing) {
    const struct {
        int entry;  // 1 is Edit1
        const char* text;
    } cases[] = {
        {12, "3.5"}, {12, "200.0"}, {9, "abc"},    {9, "1e3"},
        {10, "3,3"}, {22, "94.7%"}, {23, "0.9.3"}, {23, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Edit") + std::to_string(c.entry) + " = " + c.text);
        catalogue = FakeCatalogue();
        log.events.clear();
        form = {inverterExample(), true, kPicture};
        form.texts[static_cast<std::size_t>(c.entry - 1)] = c.text;
        const InverterEntries before = form;
        EXPECT_EQ(ok(), EntryOutcome::NotStored);
        EXPECT_EQ(catalogue.calls, Strings{"InverterExists"});
        EXPECT_TRUE(log.events.empty());
        EXPECT_EQ(form.texts, before.texts);
        EXPECT_TRUE(form.pictureLoaded);
    }
}

TEST_F(InverterForm, AKnownModelClearsEverythingAndThenWantsANewPicture) {
    catalogue.inverters.push_back(*inverterFromEntries(inverterExample()));
    EXPECT_EQ(ok(), EntryOutcome::AlreadyStored);
    EXPECT_EQ(log.events, (Strings{"clear", "focus Edit1",
                                   "message <Database has added this inverter information!>"}));
    EXPECT_EQ(form.texts, Strings(kInverterEntryCount));
    EXPECT_FALSE(form.pictureLoaded);
    EXPECT_EQ(catalogue.inverters.size(), 1u);

    // Filled in again, under a new name, but without loading a picture.
    form.texts = inverterExample("JUV-T2");
    log.events.clear();
    EXPECT_EQ(ok(), EntryOutcome::PictureMissing);
    EXPECT_EQ(log.events, Strings{"message <Please load this inverter picture!>"});
}

TEST_F(InverterForm, CatalogueFailuresAreSilentAndKeepWhatWasStored) {
    const struct {
        const char* failing;
        size_t rowsLeft;
    } cases[] = {{"InverterExists", 0}, {"InsertInverter", 0}, {"StoreInverterPicture", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        catalogue = FakeCatalogue();
        catalogue.failing = c.failing;
        log.events.clear();
        form = {inverterExample(), true, kPicture};
        EXPECT_EQ(ok(), EntryOutcome::NotStored);
        EXPECT_TRUE(log.events.empty());
        EXPECT_EQ(form.texts, inverterExample());
        ASSERT_EQ(catalogue.inverters.size(), c.rowsLeft);
        if (c.rowsLeft > 0) {
            EXPECT_TRUE(stored().pic.empty());
        }
    }
    // The row without its picture is there: the next OK finds the model.
    catalogue.failing.clear();
    EXPECT_EQ(ok(), EntryOutcome::AlreadyStored);
}

TEST_F(InverterForm, APictureWithoutItsRowIsNoFailure) {
    catalogue.insertLosesRow = true;
    EXPECT_EQ(ok(), EntryOutcome::Saved);
    EXPECT_EQ(catalogue.calls.back(), "StoreInverterPicture");
    EXPECT_TRUE(log.events.empty());
}

class ModuleForm : public ::testing::Test {
protected:
    EntryOutcome ok(const Strings& entries) {
        return moduleEntryOk(entries, catalogue, texts, log, log);
    }

    FakeCatalogue catalogue;
    MarkedTexts texts;
    FormLog log;
};

TEST_F(ModuleForm, ReportsTheFirstEmptyEntryThenMovesTheFocus) {
    EXPECT_EQ(ok(Strings(kModuleEntryCount)), EntryOutcome::EntryEmpty);
    // Message first; the focus moves once it is closed.
    EXPECT_EQ(log.events,
              (Strings{"message <Please check if some unit not filled!>", "focus Edit1"}));
    Strings entries = moduleExample();
    entries[14].clear();
    log.events.clear();
    EXPECT_EQ(ok(entries), EntryOutcome::EntryEmpty);
    EXPECT_EQ(log.events.back(), "focus Edit15");
    EXPECT_TRUE(catalogue.calls.empty());
}

TEST_F(ModuleForm, SavesAllFifteenValuesWithTheirSigns) {
    Strings entries = moduleExample();
    entries[10] = " ";  // blanks count as filled
    EXPECT_EQ(ok(entries), EntryOutcome::Saved);
    EXPECT_TRUE(log.events.empty());
    ASSERT_EQ(catalogue.modules.size(), 1u);
    const TModuleData& m = catalogue.modules[0];
    EXPECT_EQ(m.product_name, "3S");
    EXPECT_EQ(m.strings_type, "Solar Generator MegaSlate");
    EXPECT_EQ(m.material, " ");
    const double expected[] = {136, 30, 4.6, 36, 4.9, 715, 10.6, 1.28, -0.33, 0.05, -118.8, 2.45};
    const double actual[] = {m.power,    m.MPP_V,      m.mpp_i,     m.kailu_V,
                             m.duanlu_i, m.panel_maxv, m.efficient, m.area,
                             m.kailu_kx, m.duanlu_dx,  m.mpp_mx,    m.i_mx};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "value " << i;
    }
}

TEST_F(ModuleForm, RefusesOnlyTheSameMakerAndTypeAndClearsNothing) {
    ASSERT_EQ(ok(moduleExample("3S", "MS-1")), EntryOutcome::Saved);
    EXPECT_EQ(ok(moduleExample("Other", "MS-1")), EntryOutcome::Saved);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(ok(moduleExample("3S", "MS-1")), EntryOutcome::AlreadyStored);
    EXPECT_EQ(log.events, Strings{"message <Database has added this Solar panels!>"});
    EXPECT_EQ(catalogue.modules.size(), 2u);
}

TEST_F(ModuleForm, ANumberThatDoesNotConvertStoresNothingAndSaysNothing) {
    const struct {
        int entry;  // 1 is Edit1
        const char* text;
    } cases[] = {{3, "abc"}, {3, "1e2"}, {10, "1,28"}, {12, "--0.33"}, {15, "2.45%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Edit") + std::to_string(c.entry) + " = " + c.text);
        Strings entries = moduleExample();
        entries[static_cast<std::size_t>(c.entry - 1)] = c.text;
        EXPECT_EQ(ok(entries), EntryOutcome::NotStored);
    }
    EXPECT_TRUE(catalogue.modules.empty());
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ModuleForm, CatalogueFailuresAreSilent) {
    for (const char* failing : {"ModuleExists", "InsertModule"}) {
        SCOPED_TRACE(failing);
        catalogue.failing = failing;
        EXPECT_EQ(ok(moduleExample()), EntryOutcome::NotStored);
    }
    EXPECT_TRUE(catalogue.modules.empty());
    EXPECT_TRUE(log.events.empty());
}

TEST(EntryNumbers, PlainDecimalNotationOnly) {
    const std::map<std::string, double> decimals = {{"450", 450}, {"-0.33", -0.33}, {" 3.3  ", 3.3},
                                                    {".5", 0.5},  {"+2", 2},        {"5.", 5}};
    for (const auto& [text, value] : decimals) {
        ASSERT_TRUE(entryDecimal(text)) << text;
        EXPECT_DOUBLE_EQ(*entryDecimal(text), value) << text;
    }
    for (const char* text : {"", " ", "-", ".", "1e3", "0x10", "inf", "nan", "1,5", "+-1", "1 2"}) {
        EXPECT_FALSE(entryDecimal(text)) << text;
    }
    EXPECT_EQ(entryWhole(" -200 "), -200);
    EXPECT_EQ(entryWhole("+7"), 7);
    EXPECT_EQ(entryWhole("-2147483648"), -2147483647 - 1);
    for (const char* text : {"3.5", "200.0", "2147483648", "+-1", "", "1e2"}) {
        EXPECT_FALSE(entryWhole(text)) << text;
    }
}

}  // namespace
}  // namespace juv
