#include "report_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <memory>

namespace juv::test {

namespace {
// Owns the application for the whole test run and closes it after the last test,
// before the program's static objects go away.
class GuiApplication : public ::testing::Environment {
public:
    void start() {
        if (QApplication::instance() != nullptr) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[13] = "report_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

GuiApplication* const gApplication =
    static_cast<GuiApplication*>(::testing::AddGlobalTestEnvironment(new GuiApplication));
}  // namespace

void ensureGuiApplication() { gApplication->start(); }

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

TModuleData moduleOf(const std::string& maker, const std::string& type, double power, double mppV,
                     double mppI, double openV, double shortI) {
    TModuleData m;
    m.product_name = maker;
    m.strings_type = type;
    m.power = power;
    m.MPP_V = mppV;
    m.mpp_i = mppI;
    m.kailu_V = openV;
    m.duanlu_i = shortI;
    m.panel_maxv = 1000;
    m.efficient = 15;
    m.area = 1.63;
    m.material = "mono";
    m.kailu_kx = -0.34;
    m.duanlu_dx = 0.05;
    m.mpp_mx = -110;
    m.i_mx = 0.04;
    return m;
}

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

ReportFixture::ReportFixture() : workflow_(catalogue, texts_, messages, app_) {
    ensureGuiApplication();
    testing::MemoryCatalogue::Row berlin = {
        {"country", "Deutschland"}, {"city", "Berlin"}, {"height", "34"}, {"latitude", "52.5"}};
    const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                            "jul", "aug", "sep", "oct", "nov", "dec"};
    const char* radiation[] = {"19",  "33",  "68", "103", "137", "143",
                               "140", "120", "84", "51",  "22",  "14"};
    for (int m = 0; m < 12; ++m) berlin[months[m]] = radiation[m];
    catalogue.sites.push_back(berlin);
    for (const TModuleData& m :
         {moduleOf(kMakerBracket, kTypeBracket, 245.5, 30.2, 8.13, 37.4, 8.71),
          moduleOf(kMakerPlain, kTypePlain, 190, 36.6, 5.2, 44.8, 5.6),
          moduleOf(kMakerPlain, kTypeSmall, 100.25, 17.85, 5.6, 21.9, 6.1)}) {
        modules_[m.product_name + "|" + m.strings_type] = m;
        catalogue.modules.push_back(testing::MemoryCatalogue::rowOf(moduleRow(m)));
    }
    const QByteArray red = jpegOf(Qt::red);
    for (const std::string& model : DesignWorkflow::inverterModels()) {
        testing::MemoryCatalogue::Row row =
            testing::MemoryCatalogue::rowOf(inverterRow(inverterOf(model)));
        if (model != "JUV-R5K") row["pic"] = red.toStdString();
        catalogue.inverters.push_back(row);
    }
    workflow_.createMainWindow();
}

const TModuleData& ReportFixture::module(const std::string& maker, const std::string& type) const {
    return modules_.at(maker + "|" + type);
}

namespace {
int indexOf(const std::vector<std::string>& items, const std::string& item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) throw std::out_of_range("no item " + item);
    return static_cast<int>(it - items.begin());
}
}  // namespace

void ReportFixture::setString(StringId s, const StringInput& input) {
    PageModel& p = page();
    const StringControls& c = DesignWorkflow::stringControls()[s];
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
    for (size_t i = 0; i < strings.size() && i < 3; ++i)
        if (!strings[i].maker.empty()) setString(static_cast<StringId>(i), strings[i]);
    workflow_.selectPage(4);
}

}  // namespace juv::test
