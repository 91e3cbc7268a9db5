/*
 * Edits a site given by coordinates: spin boxes for latitude, longitude and height, a name field,
 * and a label showing the nearest catalogue site text from the workflow's location page. Each
 * change of latitude or longitude runs pointChanged, which refreshes the name's placeholder and
 * the nearest-site text. On OK the boxes first take their typed text, the dialog closes, and then
 * the location page takes the point. connectCoordinatesDialog sets the workflow's onCoordinates
 * handler so that it opens this dialog modally on a later pass of the event loop.
 */
#include "ui/coordinates_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/coordinates.h"
#include "ui/entry_dialog_parts.h"
#include "workflow/location_page.h"

namespace juv {

namespace {

// The designed English text is passed through the workflow's translation.
QString userText(const DesignWorkflow& w, const std::string& designed) {
    return QString::fromStdString(w.tr(designed));
}

// GeoNames gives positions to four decimals (about 10 m).
constexpr int kDegreeDecimals = 4;

// The range is symmetric around zero, so each limit bounds both signs; steps are 0.1 degree,
// faster while held.
QDoubleSpinBox* degrees(double limit, const char* name) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(kDegreeDecimals);
    box->setRange(-limit, limit);
    box->setSingleStep(0.1);
    box->setAccelerated(true);
    return box;
}

}  // namespace

CoordinatesDialog::CoordinatesDialog(DesignWorkflow& workflow, QWidget* parent)
    : QDialog(parent), workflow_(workflow) {
    setObjectName(QStringLiteral("frm_Coordinates"));
    setWindowTitle(userText(workflow_, "Site by coordinates"));

    latitude_ = degrees(kMaxLatitude, "Latitude");
    longitude_ = degrees(kMaxLongitude, "Longitude");
    height_ = new QSpinBox;
    height_->setObjectName(QStringLiteral("Height"));
    height_->setRange(kLowestHeight, kHighestHeight);
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("SiteName"));
    nearest_ = new QLabel;
    nearest_->setObjectName(QStringLiteral("NearestCity"));
    nearest_->setWordWrap(true);
    // Two lines of room, so that the dialog does not jump as the text changes.
    nearest_->setMinimumHeight(2 * nearest_->fontMetrics().lineSpacing());
    nearest_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    if (const auto& site = workflow_.coordinateSite()) {
        latitude_->setValue(site->latitude);
        longitude_->setValue(site->longitude);
        height_->setValue(site->height);
        // A name the user left to its default follows the point again.
        if (site->name != coordinatesName(site->latitude, site->longitude))
            name_->setText(QString::fromStdString(site->name));
    }

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    form->addRow(userText(workflow_, "Latitude [Degree]"), latitude_);
    form->addRow(userText(workflow_, "Longitude [Degree]"), longitude_);
    form->addRow(userText(workflow_, "Height [m]"), height_);
    form->addRow(userText(workflow_, "Name"), name_);

    QDialogButtonBox* buttons =
        okCancelButtons(this, userText(workflow_, "OK"), userText(workflow_, "Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(nearest_);
    layout->addWidget(buttons);
    // The dialog takes the size of its layout and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QDoubleSpinBox* box : {latitude_, longitude_}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &CoordinatesDialog::pointChanged);
    }
    // Called once by hand: the values set above were set before the connections existed and
    // reached no one.
    pointChanged();
    // Wide enough for a long city name beside its country.
    name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 28);
}

void CoordinatesDialog::pointChanged() {
    const double lat = latitude_->value();
    const double lon = longitude_->value();
    name_->setPlaceholderText(QString::fromStdString(coordinatesName(lat, lon)));
    nearest_->setText(QString::fromStdString(workflow_.location().nearestSiteText(lat, lon)));
}

void CoordinatesDialog::accept() {
    // The boxes hold what they show: a value typed but not yet confirmed counts.
    latitude_->interpretText();
    longitude_->interpretText();
    height_->interpretText();
    QDialog::accept();
    // This runs after QDialog::accept, so the dialog is already closed when the location page
    // acts; the name goes over trimmed and may be empty.
    workflow_.location().chooseCoordinates(latitude_->value(), longitude_->value(),
                                           height_->value(), name_->text().trimmed().toStdString());
}

void connectCoordinatesDialog(QWidget* window, DesignWorkflow& workflow) {
    QPointer<QWidget> guarded(window);
    // The workflow is captured by reference, so it must outlive this handler.
    workflow.onCoordinates = [guarded, &workflow] {
        // Not from inside the list's own change: the list settles first.
        QTimer::singleShot(0, guarded, [guarded, &workflow] {
            // The window may have been destroyed between the request and this zero-delay call.
            if (guarded.isNull()) return;
            // The dialog lives on the stack, and exec runs it modally until it is closed.
            CoordinatesDialog dialog(workflow, guarded);
            dialog.exec();
        });
    };
}

}  // namespace juv
