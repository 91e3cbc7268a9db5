/*
 * Builds the setup the report tests share: one Qt application for the whole run, an in-memory
 * catalogue, and a design workflow wired to that catalogue. The catalogue holds one site, three
 * modules and a row for each inverter model the workflow lists. ReportFixture's constructor fills
 * the catalogue and then opens the workflow's main window. design() and setString() then drive the
 * page with the same choose and type events a user would make, finding list entries by their text.
 * Module records are also kept by maker and type, so tests can compare printed values with their
 * source.
 */
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <memory>

#include "tests/module_record.h"

namespace juv::test {

namespace {
// Owns the application for the whole test run and closes it after the last test,
// before the program's static objects go away.
class GuiApplication : public ::testing::Environment {
public:
    // Only the first call, made while no QApplication exists, creates one; every later call
    // returns at once.
    void start() {
        if (QApplication::instance() != nullptr) return;
        // The offscreen platform lets windows, fonts and pictures work without a display; a
        // platform already set in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to argc and argv, so they are members of this long-lived
        // environment rather than locals.
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    // The 12 characters and the terminating null fill the 13 bytes.
    char name_[13] = "report_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation, before the tests run; googletest owns and deletes the
// environment, so this pointer is only used to reach start().
GuiApplication* const gApplication =
    static_cast<GuiApplication*>(::testing::AddGlobalTestEnvironment(new GuiApplication));
}  // namespace

void ensureGuiApplication() { gApplication->start(); }

// JPEG is lossy, so the decoded picture is only near the colour, and tests check its channels
// against thresholds.
QByteArray jpegOf(Qt::GlobalColor colour) {
    QImage image(40, 70, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

namespace {

// Only the model varies. The report output tests search the PDF text literally for "IP65",
// "47.5-50.2" and "96.8%", so changing these values breaks those tests.
TInverterData inverterOf(const std::string& model) {
    TInverterData d;
    d.inverter_type = model;
    d.work_temp = "-25~60";
    d.protect_grade = "IP65";
    d.noise_grade = "<40";
    d.pinterface = "RS485";
    d.geli_type = "none";
    d.ssize = "360*450*170";
    d.weight = "21";
    d.power_erding = "3";
    d.power_DC_MAX = "3.30";
    d.max_v = "500";
    d.MPP_min = "150";
    d.mpp_range = "150-450";
    d.input_maxI = "12";
    d.wire_type = "MC4";
    d.output_ACpower = "2.8";
    d.range_v = "184-264";
    d.range_hz = "47.5-50.2";
    d.zongxiebo = "<3%";
    d.factor_power = "1";
    d.xiaolv_max = "97.4%";
    d.xiaolv_ouzhou = "96.8%";
    d.xiaolv_erding = "0.968";
    d.xiaolv_zuida = "0.974";
    return d;
}

}  // namespace

// workflow_ gets references to catalogue, texts_, messages and app_. All four are declared before
// it and so are built first, which means workflow_ must stay the last member.
ReportFixture::ReportFixture() : workflow_(catalogue, texts_, messages, app_) {
    ensureGuiApplication();
    testing::MemoryCatalogue::Row berlin = {
        {"country", "Deutschland"}, {"city", "Berlin"}, {"height", "34"}, {"latitude", "52.5"}};
    const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                            "jul", "aug", "sep", "oct", "nov", "dec"};
    const char* radiation[] = {"19",  "33",  "68", "103", "137", "143",
                               "140", "120", "84", "51",  "22",  "14"};
    // The site's monthly radiation goes into the columns "jan" to "dec".
    for (int m = 0; m < 12; ++m) berlin[months[m]] = radiation[m];
    catalogue.sites.push_back(berlin);
    for (const TModuleData& m :
         {moduleRecord(
              kMakerBracket, kTypeBracket,
              {.power = 245.5, .MPP_V = 30.2, .mpp_i = 8.13, .kailu_V = 37.4, .duanlu_i = 8.71}),
          moduleRecord(
              kMakerPlain, kTypePlain,
              {.power = 190, .MPP_V = 36.6, .mpp_i = 5.2, .kailu_V = 44.8, .duanlu_i = 5.6}),
          moduleRecord(
              kMakerPlain, kTypeSmall,
              {.power = 100.25, .MPP_V = 17.85, .mpp_i = 5.6, .kailu_V = 21.9, .duanlu_i = 6.1})}) {
        // Uses the same "maker|type" key that module() looks up.
        modules_[m.product_name + "|" + m.strings_type] = m;
        catalogue.modules.push_back(testing::MemoryCatalogue::rowOf(moduleRow(m)));
    }
    const QByteArray red = jpegOf(Qt::red);
    for (const std::string& model : DesignWorkflow::inverterModels()) {
        testing::MemoryCatalogue::Row row =
            testing::MemoryCatalogue::rowOf(inverterRow(inverterOf(model)));
        // Leaves "JUV-R5K" without a picture, so one model's report has no inverter picture.
        if (model != "JUV-R5K") row["pic"] = red.toStdString();
        catalogue.inverters.push_back(row);
    }
    // Runs last, once the catalogue holds every row.
    workflow_.createMainWindow();
}

// at() throws std::out_of_range for a maker and type that are not in the catalogue.
const TModuleData& ReportFixture::module(const std::string& maker, const std::string& type) const {
    return modules_.at(maker + "|" + type);
}

namespace {
// Throwing with the missing text, rather than returning -1, stops the test at an entry that does
// not exist instead of picking a wrong row.
int indexOf(const std::vector<std::string>& items, const std::string& item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) throw std::out_of_range("no item " + item);
    return static_cast<int>(it - items.begin());
}
}  // namespace

void ReportFixture::setString(StringId s, const StringInput& input) {
    PageModel& p = page();
    const StringControls& c = DesignWorkflow::stringControls()[s];
    // The maker is chosen first; the type's index is then looked up in the type list as it stands
    // after that choice.
    p.userChoose(c.makerList, indexOf(p.control(c.makerList).items, input.maker));
    p.userChoose(c.typeList, indexOf(p.control(c.typeList).items, input.type));
    p.userType(c.stringsInput, input.strings);
    p.userType(c.perStringInput, input.perString);
}

void ReportFixture::design(const std::string& model, const std::vector<StringInput>& strings) {
    PageModel& p = page();
    p.userChoose("ComboBox1", indexOf(p.control("ComboBox1").items, "Deutschland"));
    p.userChoose("ComboBox2", indexOf(p.control("ComboBox2").items, "Berlin"));
    p.userChoose("ComboBox17", indexOf(p.control("ComboBox17").items, model));
    // Entries past the third are ignored, and an entry with an empty maker leaves that string
    // untouched. For example, {{}, x} sets only the second string.
    for (size_t i = 0; i < strings.size() && i < 3; ++i)
        if (!strings[i].maker.empty()) setString(static_cast<StringId>(i), strings[i]);
    workflow_.selectPage(4);
}

}  // namespace juv::test
