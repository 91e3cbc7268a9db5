#include <gtest/gtest.h>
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
        ReportData r;
        writeReportPdf(r, "/tmp/rep/empty.pdf");
    }
}
}
