// The inverter and module entry forms without their windows: which entry gets the
// focus, which message shows, what reaches the catalogue and what does not.
#include "workflow/entry_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/number_format.h"
#include "tests/workflow/memory_catalogue.h"
#include "tests/workflow/message_log.h"

namespace juv {
namespace {

using Strings = std::vector<std::string>;
using testing::MemoryCatalogue;
using testing::MessageLog;

// A picture with a NUL and high bytes inside: it must arrive unchanged.
const std::string kPicture("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00pic\xFF\xD9", 16);

// The examples the inverter form shows, as a designer would type them.
Strings inverterExample(const std::string& model = "JUV-T1") {
    // Twenty-three entries in Edit1 order, with the model in Edit1. Edit9 and Edit10 carry
    // trailing blanks, Edit12 is the whole number stored as MPP_min, and Edit22 and Edit23 are the
    // efficiency fractions.
    return {model,         "-25～＋60℃", "IP65(outdoor)",
            "<45",         "RS485",      "Frequency Transformer",
            "436*298*231", "30Kg",       "3     ",
            "3.3  ",       "450",        "200",
            "200-400",     "15",         "Dip water terminal Blocks",
            "3",           "3.3",        "180～260VAC",
            "50/60±1.5Hz", "≤3%",        ">0.99",
            "0.947",       "0.934"};
}

// Fifteen entries: maker, type, then numbers, except Edit11, which is the material text stored as
// typed.
Strings moduleExample(const std::string& maker = "3S",
                      const std::string& type = "Solar Generator MegaSlate") {
    return {maker,   type,   "136",  "30.00", "4.60", "36.00",   "4.90", "715",
            "10.60", "1.28", "POLY", "-0.33", "0.05", "-118.80", "2.45"};
}

// Shows every user text marked, so a message that skips the lookup stands out.
class MarkedTexts : public UserTexts {
public:
    // Every looked-up text comes back in angle brackets. In "<<Max. Power[kw]> must be above 0!>"
    // the caption is looked up on its own and then placed into a looked-up message.
    std::string text(const std::string& designed) const override { return "<" + designed + ">"; }
};

class InverterForm : public ::testing::Test {
protected:
    InverterForm() {
        // The form code clears the entries through the log. This hook resets the form to empty
        // entries with no picture, so a "clear" event has the effect the window would have.
        log.onClear = [this] { form = {Strings(kInverterEntryCount), false, {}}; };
        form = {inverterExample(), true, kPicture};
    }
    // The log is passed for both outputs, so focus, clear and message events land in one ordered
    // list. The ordering checks below depend on that.
    EntryOutcome ok() { return inverterEntryOk(form, catalogue, texts, log, log); }
    // The row as stored: every column as text.
    const std::string& stored(const std::string& column) const {
        // The last inserted row; at() throws if the column is absent.
        return catalogue.inverters.back().at(column);
    }

    MemoryCatalogue catalogue;
    MarkedTexts texts;
    MessageLog log;
    InverterEntries form;
};

TEST_F(InverterForm, ReportsTheEmptyEntriesOneAtATimeThenTheMissingPicture) {
    form = {Strings(kInverterEntryCount), false, {}};
    // Each pass fills one more entry, so the first empty entry is always Edit(index+1). This shows
    // the entries are checked in order and only one is reported per OK.
    for (int index = 0; index < kInverterEntryCount; ++index) {
        log.clear();
        ASSERT_EQ(ok(), EntryOutcome::EntryEmpty);
        // Focus first, then the message.
        EXPECT_EQ(log.events, (Strings{"focus Edit" + std::to_string(index + 1),
                                       "message <Please check if some unit not filled!>"}));
        form.texts[static_cast<std::size_t>(index)] =
            inverterExample()[static_cast<std::size_t>(index)];
    }
    log.clear();
    // The picture is checked only after every entry is filled, and nothing reaches the catalogue
    // before it.
    EXPECT_EQ(ok(), EntryOutcome::PictureMissing);
    EXPECT_EQ(log.events, Strings{"message <Please load this inverter picture!>"});
    EXPECT_TRUE(catalogue.calls.empty());
}

TEST_F(InverterForm, BlanksCountAsFilled) {
    // Only emptiness is checked for the text entries, so blanks pass and are stored unchanged.
    form.texts[1] = " ";
    form.texts[12] = "   ";
    EXPECT_EQ(ok(), EntryOutcome::Saved);
    EXPECT_EQ(stored("work_temp"), " ");
    EXPECT_EQ(stored("mpp_range"), "   ");
}

TEST_F(InverterForm, SavesTheDataSheetAndThenThePicture) {
    EXPECT_EQ(ok(), EntryOutcome::Saved);
    EXPECT_TRUE(log.events.empty());  // no message confirms the save
    // The existence check comes before the write, and the row and the picture go between one
    // BeginWrite and CommitWrite.
    EXPECT_EQ(catalogue.calls, (Strings{"InverterExists", "BeginWrite", "InsertInverter",
                                        "StoreInverterPicture", "CommitWrite"}));
    // Texts as entered.
    EXPECT_EQ(stored("inverter_type"), "JUV-T1");
    EXPECT_EQ(stored("work_temp"), "-25～＋60℃");
    EXPECT_EQ(stored("max_v"), "450");
    EXPECT_EQ(stored("mpp_range"), "200-400");
    EXPECT_EQ(stored("input_maxI"), "15");
    EXPECT_EQ(stored("output_ACpower"), "3");
    EXPECT_EQ(stored("output_ACpower_max"), "3.3");
    EXPECT_EQ(stored("range_hz"), "50/60±1.5Hz");
    EXPECT_EQ(stored("zongxiebo"), "≤3%");
    EXPECT_EQ(stored("factor_power"), ">0.99");
    // Converted: the blanks of "3     " and "3.3  " are gone.
    EXPECT_EQ(stored("power_erding"), "3");
    EXPECT_EQ(stored("power_DC_MAX"), "3.3");
    EXPECT_EQ(stored("MPP_min"), "200");
    // Efficiencies: 0.947 * 100 = 94.7 in the general format, the fraction as entered.
    EXPECT_EQ(stored("xiaolv_max"), "94.7%");
    EXPECT_EQ(stored("xiaolv_zuida"), "0.947");
    EXPECT_EQ(stored("xiaolv_ouzhou"), "93.4%");
    EXPECT_EQ(stored("xiaolv_erding"), "0.934");
    EXPECT_EQ(stored("pic"), kPicture);
    // And they read back as the numbers entered.
    const auto d = catalogue.LoadInverter("JUV-T1");
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->MPP_min_value, 200);
    EXPECT_DOUBLE_EQ(d->xiaolv_zuida_value, 0.947);
    EXPECT_DOUBLE_EQ(d->xiaolv_erding_value, 0.934);
}

TEST_F(InverterForm, StoresNumbersWithAPointWhateverTheLocale) {
    // A comma separator stands in for a locale. It is restored before the ASSERT, which returns
    // early on failure, so later tests never run with a comma.
    setDecimalSeparator(',');
    const EntryOutcome outcome = ok();
    setDecimalSeparator('.');
    ASSERT_EQ(outcome, EntryOutcome::Saved);
    EXPECT_EQ(stored("xiaolv_max"), "94.7%");
    EXPECT_EQ(stored("power_DC_MAX"), "3.3");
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
        // The fixture is shared by every pass, so catalogue, log and form are reset for each case.
        catalogue = MemoryCatalogue();
        log.clear();
        form = {inverterExample(), true, kPicture};
        form.texts[static_cast<std::size_t>(c.entry - 1)] = c.text;
        const InverterEntries before = form;
        EXPECT_EQ(ok(), EntryOutcome::NotStored);
        // Conversion runs after the existence check and before any write. A refused number ends
        // the OK there, silently, with the form untouched.
        EXPECT_EQ(catalogue.calls, Strings{"InverterExists"});
        EXPECT_TRUE(log.events.empty());
        EXPECT_EQ(form.texts, before.texts);
        EXPECT_TRUE(form.pictureLoaded);
    }
}

TEST_F(InverterForm, AKnownModelClearsEverythingAndThenWantsANewPicture) {
    // The same model is put straight into the catalogue so that the OK below finds it present.
    catalogue.InsertInverter(*inverterFromEntries(inverterExample()));
    catalogue.calls.clear();
    EXPECT_EQ(ok(), EntryOutcome::AlreadyStored);
    // A known model clears every entry through the log, puts the focus on Edit1 and then shows the
    // message.
    EXPECT_EQ(log.events, (Strings{"clear", "focus Edit1",
                                   "message <Database has added this inverter information!>"}));
    EXPECT_EQ(form.texts, Strings(kInverterEntryCount));
    // Clearing also drops the picture, so the next model must load its own.
    EXPECT_FALSE(form.pictureLoaded);
    EXPECT_EQ(catalogue.inverters.size(), 1u);

    // Filled in again, under a new name, but without loading a picture.
    form.texts = inverterExample("JUV-T2");
    log.clear();
    // The picture is still missing under a new name, so the flag stays reset until a picture is
    // loaded.
    EXPECT_EQ(ok(), EntryOutcome::PictureMissing);
    EXPECT_EQ(log.events, Strings{"message <Please load this inverter picture!>"});
}

TEST_F(InverterForm, AFailedCheckIsSilentAndAFailedWriteLeavesNothing) {
    // The row and its picture are one write: before, a failing picture step left the row
    // without its picture and the next OK called the model present.
    const struct {
        const char* failing;
        EntryOutcome outcome;
        Strings events;
    } cases[] = {
        {"InverterExists", EntryOutcome::NotStored, {}},
        {"BeginWrite", EntryOutcome::WriteFailed, {"message <Database review error>"}},
        {"InsertInverter", EntryOutcome::WriteFailed, {"message <Database review error>"}},
        {"StoreInverterPicture", EntryOutcome::WriteFailed, {"message <Database review error>"}},
        {"CommitWrite", EntryOutcome::WriteFailed, {"message <Database review error>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        catalogue = MemoryCatalogue();
        // The row already present must come through every failure unchanged.
        catalogue.InsertInverter(*inverterFromEntries(inverterExample("JUV-OLD")));
        const MemoryCatalogue::Row before = catalogue.inverters.front();
        catalogue.failing = c.failing;
        log.clear();
        form = {inverterExample(), true, kPicture};
        EXPECT_EQ(ok(), c.outcome);
        EXPECT_EQ(log.events, c.events);
        // The entries are kept after a failure, so OK can be pressed again without retyping.
        EXPECT_EQ(form.texts, inverterExample());
        ASSERT_EQ(catalogue.inverters.size(), 1u);
        EXPECT_EQ(catalogue.inverters.front(), before);

        // Nothing of the model stayed: the next OK saves it.
        catalogue.failing.clear();
        log.clear();
        // Had any part of the model stayed behind, the existence check would now call it present
        // instead of saving it.
        EXPECT_EQ(ok(), EntryOutcome::Saved);
        EXPECT_TRUE(log.events.empty());
        EXPECT_EQ(stored("pic"), kPicture);
    }
}

TEST_F(InverterForm, AReadOnlyCatalogueIsNamedAndNothingIsWritten) {
    catalogue.readOnly = true;
    // BeginWrite fails, so no insert or picture step is attempted.
    EXPECT_EQ(ok(), EntryOutcome::WriteFailed);
    // The name goes into the translated text.
    EXPECT_EQ(log.events,
              Strings{"message <The catalogue cannot be written: /opt/catalogue.sqlite>"});
    EXPECT_EQ(catalogue.calls, (Strings{"InverterExists", "BeginWrite"}));
    EXPECT_EQ(form.texts, inverterExample());
    EXPECT_TRUE(form.pictureLoaded);
}

TEST_F(InverterForm, APictureWithoutItsRowIsNoFailure) {
    // Here the insert reports success but no row is kept. The picture step and the commit still
    // run, and the outcome is still Saved with no message.
    catalogue.insertLosesRow = true;
    EXPECT_EQ(ok(), EntryOutcome::Saved);
    // end()[-2] is the next-to-last call.
    EXPECT_EQ(catalogue.calls.end()[-2], "StoreInverterPicture");
    EXPECT_EQ(catalogue.calls.back(), "CommitWrite");
    EXPECT_TRUE(log.events.empty());
}

// The catalogue's row rules, before anything is written: the entry named by its caption.
TEST_F(InverterForm, AValueEveryReadWouldRefuseIsNamedAndNothingIsWritten) {
    const struct {
        int entry;  // 1 is Edit1
        const char* text;
        const char* message;
    } cases[] = {
        {10, "0", "<<Max. Power[kw]> must be above 0!>"},
        {11, "abc", "<<Max. DC Voltage [V]> must be a number!>"},
        {12, "0", "<<MPP-Min.voltage[V]> must be above 0!>"},
        {14, "-15", "<<Max. DC current [A] > must be above 0!>"},
        {16, "3 kW", "<<Rated AC power [KW] > must be a number!>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        form = {inverterExample(), true, kPicture};
        form.texts[static_cast<std::size_t>(c.entry - 1)] = c.text;
        log.clear();
        EXPECT_EQ(ok(), EntryOutcome::ImpossibleValue);
        // This form moves the focus first.
        EXPECT_EQ(log.events, (Strings{"focus Edit" + std::to_string(c.entry),
                                       std::string("message ") + c.message}));
    }
    // The catalogue is not reset between cases, so these checks cover all five: no row was written
    // and no write was begun.
    EXPECT_TRUE(catalogue.inverters.empty());
    EXPECT_EQ(std::count(catalogue.calls.begin(), catalogue.calls.end(), "BeginWrite"), 0);
}

TEST_F(InverterForm, TheModelLosesBlanksAndInvisibleCharactersAtItsEnds) {
    // U+200B is a zero-width space. It and the blanks are trimmed from both ends before storing.
    form.texts[0] = " JUV-T1\u200B ";
    EXPECT_EQ(ok(), EntryOutcome::Saved);
    EXPECT_EQ(stored("inverter_type"), "JUV-T1");
    // Ideographic and no-break spaces alone leave the model empty after trimming, so Edit1 is
    // reported as empty.
    form = {inverterExample("\u3000\u00A0"), true, kPicture};  // nothing but blanks
    log.clear();
    EXPECT_EQ(ok(), EntryOutcome::EntryEmpty);
    EXPECT_EQ(log.events.front(), "focus Edit1");
}

class ModuleForm : public ::testing::Test {
protected:
    // Entries go in as a plain list; this form has no picture and no form state to clear.
    EntryOutcome ok(const Strings& entries) {
        return moduleEntryOk(entries, catalogue, texts, log, log);
    }

    MemoryCatalogue catalogue;
    MarkedTexts texts;
    MessageLog log;
};

TEST_F(ModuleForm, ReportsTheFirstEmptyEntryThenMovesTheFocus) {
    // Unlike the inverter form, the message comes before the focus.
    EXPECT_EQ(ok(Strings(kModuleEntryCount)), EntryOutcome::EntryEmpty);
    // Message first; the focus moves once it is closed.
    EXPECT_EQ(log.events,
              (Strings{"message <Please check if some unit not filled!>", "focus Edit1"}));
    Strings entries = moduleExample();
    // Index 14 is Edit15, the last entry.
    entries[14].clear();
    log.clear();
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
    // Numbers in their shortest plain form, signs kept.
    const MemoryCatalogue::Row expected = {
        {"product_name", "3S"}, {"strings_type", "Solar Generator MegaSlate"},
        {"power", "136"},       {"MPP_V", "30"},
        {"mpp_i", "4.6"},       {"kailu_V", "36"},
        {"duanlu_i", "4.9"},    {"panel_maxv", "715"},
        {"efficient", "10.6"},  {"area", "1.28"},
        {"material", " "},      {"kailu_kx", "-0.33"},
        {"duanlu_dx", "0.05"},  {"mpp_mx", "-118.8"},
        {"i_mx", "2.45"}};
    EXPECT_EQ(catalogue.modules[0], expected);
}

TEST_F(ModuleForm, RefusesOnlyTheSameMakerAndTypeAndClearsNothing) {
    ASSERT_EQ(ok(moduleExample("3S", "MS-1")), EntryOutcome::Saved);
    // Only maker and type together identify a module, so the same type under another maker is
    // saved.
    EXPECT_EQ(ok(moduleExample("Other", "MS-1")), EntryOutcome::Saved);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(ok(moduleExample("3S", "MS-1")), EntryOutcome::AlreadyStored);
    // A duplicate shows only the message: no "clear" event, so the entries stay.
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

// There is no picture step, so insert and commit are the write steps that can fail.
TEST_F(ModuleForm, AFailedCheckIsSilentAndAFailedInsertIsReported) {
    const struct {
        const char* failing;
        EntryOutcome outcome;
        Strings events;
    } cases[] = {
        {"ModuleExists", EntryOutcome::NotStored, {}},
        {"InsertModule", EntryOutcome::WriteFailed, {"message <Database review error>"}},
        {"CommitWrite", EntryOutcome::WriteFailed, {"message <Database review error>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        catalogue.failing = c.failing;
        log.clear();
        EXPECT_EQ(ok(moduleExample()), c.outcome);
        EXPECT_EQ(log.events, c.events);
        // No module remains even when only the commit failed.
        EXPECT_TRUE(catalogue.modules.empty());
    }
}

TEST_F(ModuleForm, AValueEveryReadWouldRefuseIsNamedAndNothingIsWritten) {
    const struct {
        int entry;  // 1 is Edit1
        const char* text;
        const char* message;
    } cases[] = {
        {3, "0", "<<Peak power[W]> must be above 0!>"},
        {5, "-4.6", "<<MPP-current[A]> must be above 0!>"},
        {6, "29", "<<Open circuit voltage[V]> must be above <MPP-voltage[V]>!>"},
        {7, "4.6", "<<Short circuit current[A]> must be above <MPP-current[A]>!>"},
        {10, "0", "<<Modul area[m2]> must be above 0!>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Strings entries = moduleExample();
        entries[static_cast<std::size_t>(c.entry - 1)] = c.text;
        log.clear();
        EXPECT_EQ(ok(entries), EntryOutcome::ImpossibleValue);
        // Message first; the focus moves once it is closed.
        EXPECT_EQ(log.events, (Strings{std::string("message ") + c.message,
                                       "focus Edit" + std::to_string(c.entry)}));
    }
    EXPECT_TRUE(catalogue.modules.empty());
    // The cases share one catalogue, so this covers all five: nothing was written and no write was
    // begun.
    EXPECT_EQ(std::count(catalogue.calls.begin(), catalogue.calls.end(), "BeginWrite"), 0);
}

TEST_F(ModuleForm, NamesLoseBlanksAndInvisibleCharactersAtTheirEnds) {
    // Blanks, a tab and U+200B are trimmed from both names before storing.
    ASSERT_EQ(ok(moduleExample(" 3S\u200B", "MS-1\t ")), EntryOutcome::Saved);
    EXPECT_EQ(catalogue.modules[0].at("product_name"), "3S");
    EXPECT_EQ(catalogue.modules[0].at("strings_type"), "MS-1");
    // The same module typed with a blank at its end is the one already there.
    EXPECT_EQ(ok(moduleExample("3S", "MS-1 ")), EntryOutcome::AlreadyStored);
    log.clear();
    // U+200B and U+2060 alone leave the type empty, so Edit2 is reported.
    EXPECT_EQ(ok(moduleExample("3S", "\u200B\u2060")), EntryOutcome::EntryEmpty);
    EXPECT_EQ(log.events.back(), "focus Edit2");
    EXPECT_EQ(catalogue.modules.size(), 1u);
}

TEST_F(ModuleForm, AReadOnlyCatalogueIsNamedAndNothingIsWritten) {
    catalogue.readOnly = true;
    EXPECT_EQ(ok(moduleExample()), EntryOutcome::WriteFailed);
    // The name goes into the translated text.
    EXPECT_EQ(log.events,
              Strings{"message <The catalogue cannot be written: /opt/catalogue.sqlite>"});
    // The existence check passes, then BeginWrite fails on the read-only catalogue and no insert
    // follows.
    EXPECT_EQ(catalogue.calls, (Strings{"ModuleExists", "BeginWrite"}));
}

TEST(EntryNumbers, PlainDecimalNotationOnly) {
    // An optional sign, surrounding blanks and a leading or trailing point are all taken.
    const std::map<std::string, double> decimals = {{"450", 450}, {"-0.33", -0.33}, {" 3.3  ", 3.3},
                                                    {".5", 0.5},  {"+2", 2},        {"5.", 5}};
    for (const auto& [text, value] : decimals) {
        ASSERT_TRUE(entryDecimal(text)) << text;
        EXPECT_DOUBLE_EQ(*entryDecimal(text), value) << text;
    }
    // Exponent, hex, inf, nan, a comma, two signs, an inner blank, and a sign or point alone are
    // all refused. An empty or blank-only text is refused too.
    for (const char* text : {"", " ", "-", ".", "1e3", "0x10", "inf", "nan", "1,5", "+-1", "1 2"}) {
        EXPECT_FALSE(entryDecimal(text)) << text;
    }
    EXPECT_EQ(entryWhole(" -200 "), -200);
    EXPECT_EQ(entryWhole("+7"), 7);
    // The smallest 32-bit int is taken. It is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit in int.
    EXPECT_EQ(entryWhole("-2147483648"), -2147483647 - 1);
    // Decimals, even "200.0", and values past the int range are refused, as are an exponent and a
    // double sign.
    for (const char* text : {"3.5", "200.0", "2147483648", "+-1", "", "1e2"}) {
        EXPECT_FALSE(entryWhole(text)) << text;
    }
}

}  // namespace
}  // namespace juv
