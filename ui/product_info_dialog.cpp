/*
 * Builds the fixed-size information dialog with absolute pixel positions: a frameless description,
 * the web site caption, the version line, the data sources and an OK button, with each caption
 * passing through the workflow's lookup. The description is picked by the interface code page when
 * the dialog is built, while the version line is filled each time the dialog is shown.
 * showProductInformation builds the dialog on the stack and runs it modally.
 */
#include "ui/product_info_dialog.h"

#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

#include "workflow/design_workflow.h"

namespace juv {

namespace {

constexpr int kChineseCodePage = 936;

QString userText(const DesignWorkflow& workflow, const std::string& designed) {
    return QString::fromStdString(workflow.tr(designed));
}

}  // namespace

ProductInfoDialog::ProductInfoDialog(DesignWorkflow& workflow, QWidget* parent)
    : QDialog(parent), workflow_(workflow) {
    setObjectName(QStringLiteral("frm_ProductInfo"));
    // A fixed frame with the close and minimise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(userText(workflow_, "Information"));

    // Read-only text without a frame, drawn on the dialog's own background.
    auto* description = new QPlainTextEdit(this);
    description->setObjectName(QStringLiteral("Mo_info"));
    // 11 + 489 = 500, which leaves an 11-pixel margin on the right of the 511-pixel client area.
    description->setGeometry(11, 8, 489, 100);
    description->setReadOnly(true);
    description->setFrameShape(QFrame::NoFrame);
    // Without focus the text cannot be tabbed into, and the default OK button keeps the Enter key.
    description->setFocusPolicy(Qt::NoFocus);
    description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette background = description->palette();
    // The base colour becomes the dialog's window colour, so the text area does not stand out from
    // the dialog.
    background.setColor(QPalette::Base, palette().color(QPalette::Window));
    description->setPalette(background);
    const bool chinese = workflow_.app().UiCodePage == kChineseCodePage;
    description->setPlainText(
        userText(workflow_, chinese ? kChineseDescription : kEnglishDescription));

    auto* website = new QLabel(userText(workflow_, kWebsiteCaption), this);
    website->setObjectName(QStringLiteral("Label2"));
    website->setGeometry(15, 114, 400, 20);

    // Filled when the dialog is shown.
    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("Label1"));
    version_->setGeometry(15, 138, 400, 20);

    auto* sources = new QLabel(userText(workflow_, kDataSources), this);
    sources->setObjectName(QStringLiteral("Sources"));
    // The label ends at x 415, left of the OK button at x 425, and at y 216, inside the 222-pixel
    // height.
    sources->setGeometry(15, 162, 400, 54);  // three lines
    sources->setWordWrap(true);
    sources->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(userText(workflow_, "OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    // 511 - 11 - 75 = 425 and 222 - 10 - 25 = 187, so the button's bottom-right corner keeps 11
    // and 10 pixels from the edges.
    ok->setGeometry(kClientWidth - 11 - 75, kClientHeight - 10 - 25, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ProductInfoDialog::showEvent(QShowEvent* event) {
    // Only the prefix is looked up; the version text is appended as it is.
    version_->setText(userText(workflow_, kVersionPrefix) +
                      QString::fromStdString(workflow_.app().VersionText));
    QDialog::showEvent(event);
}

void showProductInformation(QWidget* parent, DesignWorkflow& workflow) {
    // QDialog centres itself over its parent when it is first shown.
    ProductInfoDialog dialog(workflow, parent);
    dialog.exec();
}

}  // namespace juv
