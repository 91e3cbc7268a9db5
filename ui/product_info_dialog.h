// The "Information" dialog: what the program is, the maker's web site, the program
// version and the sources of the catalogue's data. Created for each showing and destroyed when it
// closes.
#pragma once

#include <QDialog>

class QLabel;

namespace juv {

class DesignWorkflow;

// The product descriptions as designed. The Chinese description is a text of its own,
// not a translation of the English one, so that the Chinese installation can word its
// branding freely; the dictionary gives its Chinese wording, and without a dictionary
// entry its designed English wording is shown.
inline constexpr const char* kEnglishDescription =
    "JUV Design is the PV plant design software developed by JUV Solar Co., Ltd. With it a "
    "customer can design a PV power plant, check whether the inverters and the PV modules "
    "match, and choose the most suitable inverters. It contains all JUV inverters and almost "
    "all famous PV modules.";
inline constexpr const char* kChineseDescription =
    "JUV Design, the PV plant design program of JUV Solar Co., Ltd., lets customers design "
    "PV power plants, check that inverters and PV modules fit each other and find the most "
    "suitable inverters. It holds every JUV inverter and nearly every well-known PV module.";
// The caption of Label2, translated as a whole like any caption.
inline constexpr const char* kWebsiteCaption = "Website：www.juv-solar.com";
// The version label: this prefix and the program version.
inline constexpr const char* kVersionPrefix = "version: V";
// The catalogue's sources as their licences ask to be named.
inline constexpr const char* kDataSources =
    "City data from GeoNames (geonames.org) under CC BY 4.0; irradiation data from the NASA "
    "Langley Research Center POWER/SSE project.";

class ProductInfoDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 511;
    static constexpr int kClientHeight = 222;

    // Reads the interface code page and the version of `workflow`, which must outlive
    // the dialog. The description is chosen by the code page: Chinese for 936, English
    // for any other.
    explicit ProductInfoDialog(DesignWorkflow& workflow, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    DesignWorkflow& workflow_;
    QLabel* version_ = nullptr;  // Label1
};

// The menu command "Information": shows the dialog modally over `parent` and destroys
// it when it has closed.
void showProductInformation(QWidget* parent, DesignWorkflow& workflow);

}  // namespace juv
