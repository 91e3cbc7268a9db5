// The seed builder on small source files: how it reads them and what it stores.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <string>
#include <vector>

#include "catalogue/sql_catalogue.h"

namespace juv {
namespace {

// Country, city, height and latitude, then twelve monthly columns: sixteen fields in all.
const QByteArray kSitesHeader =
    "country,city,height_m,latitude,ghi_jan,ghi_feb,ghi_mar,ghi_apr,ghi_may,ghi_jun,ghi_jul,"
    "ghi_aug,ghi_sep,ghi_oct,ghi_nov,ghi_dec";
// Thirteen columns, matched by kModule.
const QByteArray kModulesHeader =
    "maker,module_type,peak_power_W,vmpp_V,impp_A,voc_V,isc_A,efficiency_pct,area_m2,"
    "cell_material,tc_voc_pct_per_K,tc_isc_pct_per_K,tc_vmpp_mV_per_K";
// A full inverters source, a header and one model; every build gets this same file.
const QByteArray kInverters =
    "inverter_type,work_temp,protect_grade,noise_grade,pinterface,geli_type,ssize,weight,"
    "power_erding,power_DC_MAX,max_v,MPP_min,mpp_range,input_maxI,wire_type,output_ACpower,"
    "output_ACpower_max,range_v,range_hz,zongxiebo,factor_power,xiaolv_max,xiaolv_ouzhou,"
    "xiaolv_erding,xiaolv_zuida,picture\n"
    "JUV-R1K5,-25～+60℃,IP65(outdoor),<30,RS485,High Frequency Transformer,380*330*160,15Kg,"
    "1.5,1.65,450,100,100-360,6,MC4 connector,1.5,1.65,180～260VAC,50/60±1.5Hz,≤3%,>0.99,"
    "95.1%,93.8%,0.938,0.951,wall 340x320\n";
// Its first 16 characters are the maker, the comma and the type, which the maker test cuts off and
// replaces.
const QByteArray kModule =
    "Ablytek,6MN6A270,270.64,30.72,8.81,38.63,9.34,16.63,1.627,Mono-c-Si,"
    "-0.3137,0.0521,-138.5";
// Sixteen fields; its first 14 characters are the country and the city, without the comma after
// them.
const QByteArray kSite = "Germany,Berlin,34,52.52,19,33,68,103,137,143,140,120,84,51,22,14";

struct Build {
    int exitCode = -1;
    QString errors;
    QString catalogue;  // the file built
};

// Runs the builder on the three source texts in `dir`, over a catalogue holding `old`
// (none if empty), with files limited to `fileSizeLimit` bytes (0: no limit).
Build build(const QTemporaryDir& dir, const QByteArray& sites, const QByteArray& modules,
            const QByteArray& old = {}, rlim_t fileSizeLimit = 0) {
    // Writes one source into dir and returns its path, so the calls can stand inside the argument
    // list.
    const auto write = [&](const char* name, const QByteArray& content) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    Build result;
    result.catalogue = dir.filePath(QStringLiteral("catalogue.sqlite"));
    // A catalogue left by an earlier build in the folder would be taken for the old one. It is
    // removed first and written again only when old is given.
    QFile::remove(result.catalogue);
    if (!old.isEmpty()) write("catalogue.sqlite", old);
    QProcess builder;
    if (fileSizeLimit > 0) {
        // A disk that fills up half-way: writes past the limit fail.
        builder.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    // Arguments in the order the builder takes them: sites, modules, inverters, then the catalogue
    // to build.
    builder.start(QStringLiteral(JUV_BIN_DIR "/juv-build-catalogue"),
                  {write("sites.csv", sites), write("modules.csv", modules),
                   write("inverters.csv", kInverters), result.catalogue});
    // Waits up to 60 seconds for the builder.
    EXPECT_TRUE(builder.waitForFinished(60000));
    result.exitCode = builder.exitCode();
    result.errors = QString::fromUtf8(builder.readAllStandardError());
    return result;
}

TEST(SeedBuilder, ReadsSourcesAsTheDictionaryReadsItsFile) {
    QTemporaryDir dir;
    // A byte order mark, lone CRs and CR LF: the rows are the same.
    const Build built = build(dir, "\xEF\xBB\xBF" + kSitesHeader + "\r" + kSite + "\r",
                              kModulesHeader + "\r\n" + kModule + "\r\n\r\n");
    ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
    SqlCatalogue catalogue(built.catalogue);
    EXPECT_EQ(catalogue.ListCountries(), std::vector<std::string>{"Germany"});
    TSiteClimate site;
    ASSERT_TRUE(catalogue.LoadSite("Germany", "Berlin", site));
    // Index 11 is December, the last value in kSite.
    EXPECT_EQ(site.monthly[11], 14);
    EXPECT_EQ(catalogue.ListModuleTypes("Ablytek"), std::vector<std::string>{"6MN6A270"});
}

TEST(SeedBuilder, ARowOfAnotherWidthStopsTheBuild) {
    struct Case {
        const char* what;
        QByteArray sites;
        std::string error;
    };
    // The header counts as row 1, so the short row is row 3. In the second case, kSite.mid(14)
    // drops "Germany,Berlin", giving "Korea, Republic of,Seoul,34,...". The unquoted comma splits
    // the country, making 17 fields against 16.
    const std::vector<Case> cases = {
        {"short row", kSitesHeader + "\n" + kSite + "\nSpain,Madrid,667\n",
         "row 3 has 3 fields, the header 16"},
        {"unquoted comma", kSitesHeader + "\nKorea, Republic of,Seoul" + kSite.mid(14) + "\n",
         "row 2 has 17 fields, the header 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const Build built = build(dir, c.sites, kModulesHeader + "\n" + kModule + "\n");
        EXPECT_EQ(built.exitCode, 1);
        EXPECT_NE(built.errors.toStdString().find(c.error), std::string::npos)
            << built.errors.toStdString();
        // Without an old catalogue, a failed build leaves no file at that path.
        EXPECT_FALSE(QFile::exists(built.catalogue));
    }
}

// A build that fails leaves the catalogue it would replace as it was, leaves no part of
// itself in the folder, and says why on one line.
TEST(SeedBuilder, AFailedBuildLeavesTheOldCatalogueAsItWas) {
    // Not a real SQLite file, only bytes compared after the build, so any write into it would
    // show.
    const QByteArray old = "SQLite format 3 of an older build";
    // The disk full case limits each file the builder writes to 8,192 bytes; its sources are
    // otherwise valid.
    const struct {
        const char* what;
        QByteArray sites;
        rlim_t fileSizeLimit;
        std::string error;
    } cases[] = {
        {"broken source", kSitesHeader + "\n" + kSite + "\nSpain,Madrid,667\n", 0, "row 3"},
        {"disk full", kSitesHeader + "\n" + kSite + "\n", 8192, "disk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const Build built =
            build(dir, c.sites, kModulesHeader + "\n" + kModule + "\n", old, c.fileSizeLimit);
        EXPECT_EQ(built.exitCode, 1);
        const std::string errors = built.errors.toStdString();
        EXPECT_NE(errors.find("juv-build-catalogue: "), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        QFile catalogue(built.catalogue);
        ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
        EXPECT_EQ(catalogue.readAll(), old);
        // Hidden files are listed too, so a leftover temporary or journal file would show. Exactly
        // the four files the test wrote must remain.
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        EXPECT_EQ(left.join(' ').toStdString(),
                  "catalogue.sqlite inverters.csv modules.csv sites.csv");
    }
    // With room on the disk the same build replaces it.
    QTemporaryDir dir;
    // A new folder, the same old bytes and no size limit; the build must succeed and the result
    // must open as a catalogue.
    const Build built =
        build(dir, kSitesHeader + "\n" + kSite + "\n", kModulesHeader + "\n" + kModule + "\n", old);
    ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
    EXPECT_EQ(SqlCatalogue(built.catalogue).ListCountries(), std::vector<std::string>{"Germany"});
}

TEST(SeedBuilder, MakerNamesGetTheirCommaBack) {
    // In these cases, an underscore before a legal form such as Ltd or Inc, with or without a
    // space after it, becomes a comma. "Ltdx" is no such form and keeps its underscore.
    const std::vector<std::pair<std::string, std::string>> makers = {
        {"Jinko Solar Co._ Ltd", "Jinko Solar Co., Ltd"},
        {"Bluesun Solar Co._Ltd", "Bluesun Solar Co.,Ltd"},
        {"HYUNDAI ENERGY SOLUTIONS CO._ LTD.", "HYUNDAI ENERGY SOLUTIONS CO., LTD."},
        {"First Solar_ Inc.", "First Solar, Inc."},
        {"Japan Solar (Infini Co._ Ltd.)", "Japan Solar (Infini Co., Ltd.)"},
        {"Solar_Ltdx", "Solar_Ltdx"},  // not a legal form
        {"Sun_Inc", "Sun,Inc"},
    };
    QByteArray modules = kModulesHeader + "\n";
    for (const auto& [source, stored] : makers) {
        // kModule.mid(16) keeps the row from the comma before its power. Each line is therefore
        // the source maker, the type PM200M00_190, then the same data.
        modules += QByteArray::fromStdString(source) + ",PM200M00_190" + kModule.mid(16) + "\n";
    }
    QTemporaryDir dir;
    const Build built = build(dir, kSitesHeader + "\n" + kSite + "\n", modules);
    ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
    SqlCatalogue catalogue(built.catalogue);
    for (const auto& [source, stored] : makers) {
        SCOPED_TRACE(source);
        // The type keeps its own underscore.
        EXPECT_EQ(catalogue.ListModuleTypes(stored), std::vector<std::string>{"PM200M00_190"});
    }
}

}  // namespace
}  // namespace juv
