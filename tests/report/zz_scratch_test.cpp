/*
 * Writes four report PDFs under /tmp/rep to be looked at by eye, and asserts nothing about them.
 * The first is a three-string design whose user texts hold brackets and semicolons, the second a
 * one-string design, the third an empty ReportData and the fourth Chinese user texts passed
 * through a translator. Each block builds its own ReportFixture, types into the page fields, sets
 * a design, fills a ReportData through InitReport and hands it to writeReportPdf.
 */
#include <gtest/gtest.h>
#include <map>
#include "report/init_report.h"
#include "report/report_render.h"
#include "report_fixture.h"
namespace juv {
TEST(Scratch, Dump) {
    using namespace test;
    {
        ReportFixture fx;
        fx.page().userType("Edit2", "Solar [Planning]; GmbH");
        fx.page().userType("Edit3", "J. Doe");
        fx.design("JUV-R4K6TL-AU", {{kMakerBracket, kTypeBracket, "2", "8"},
                                    {kMakerPlain, kTypePlain, "1", "6"},
                                    {kMakerPlain, kTypeSmall, "1", "10"}});
        ReportData r;
        InitReport(r, fx.workflow());
        writeReportPdf(r, "/tmp/rep/three.pdf");
    }
    {
        ReportFixture fx;
        fx.design("JUV-R5K", {{kMakerPlain, kTypePlain, "1", "6"}});
        ReportData r;
        InitReport(r, fx.workflow());
        writeReportPdf(r, "/tmp/rep/one.pdf");
    }
    {
        // InitReport is never called on this ReportData, so the renderer gets a report with no
        // design in it at all.
        ReportData r;
        writeReportPdf(r, "/tmp/rep/empty.pdf");
    }
    {
        ReportFixture fx;
        fx.page().userType("Edit2", "北京光伏设计院");
        fx.page().userType("Edit3", "王工");
        fx.design("JUV-R3KTL",
                  {{kMakerBracket, kTypeBracket, "2", "8"}, {kMakerPlain, kTypePlain, "1", "6"}});
        std::map<std::string, std::string> zh{{"Project design unit", "项目设计单位"},
                                              {"Project designer", "项目设计人"},
                                              {"Project location", "项目地点"},
                                              {"Project temp.[Deg.C]", "项目温度[摄氏度]"},
                                              {"PV peak power[KWp]", "光伏峰值功率[KWp]"},
                                              {"String-A", "组串A"},
                                              {"MPP-voltage:", "MPP电压:"},
                                              {"Number of strings", "组串数"},
                                              {"Moudle type", "型号"},
                                              {"Nominal power ratio", "额定功率比"},
                                              {"Yearly en.yield[KWh]", "年发电量[KWh]"}};
        ReportData r;
        // The translator looks each text up in zh and returns it unchanged when the map has no
        // entry, so the report mixes Chinese with untranslated English.
        InitReport(r, fx.page(), fx.workflow().design(), [&](const std::string& d) {
            auto it = zh.find(d);
            return it == zh.end() ? d : it->second;
        });
        // This is set after InitReport has run, under the key "Infomation" as it stands, and the
        // new text begins with CR LF.
        r.setText("Infomation",
                  QString::fromUtf8(
                      "\r\n 发电量的计算基于估计值和数学模型。本软件对实际发电量不承担任何责任。"));
        writeReportPdf(r, "/tmp/rep/zh.pdf");
    }
}
}  // namespace juv
