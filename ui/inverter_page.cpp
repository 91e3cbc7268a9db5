// "Inverter Select ": the model list, the data sheet in four blocks and the
// product picture.
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <vector>

#include "report/inverter_sheet.h"
#include "ui/pages.h"

namespace juv {

namespace {

constexpr int kLeftColumnWidth = 246;

}  // namespace

QWidget* buildInverterPage(const PageBuilder& b) {
    QWidget* page = b.page("Page4");
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(12);

    // Left: the model choice; the picture lies below it at the place the model
    // gives (its geometry changes with the model).
    auto* left = new QVBoxLayout;
    columns->addLayout(left);
    auto* model = new QHBoxLayout;
    model->setSpacing(8);
    model->addWidget(b.caption("Moudle type"));
    ChoiceBox* models = b.list("ComboBox17");
    models->setMinimumContentsLength(12);
    model->addWidget(models, 1);
    left->addLayout(model);
    left->addWidget(b.button("BitBtn1", "..."));
    left->addWidget(b.list("ComboBox18"));
    left->addStretch(1);
    auto* leftSpan = new QWidget;
    leftSpan->setFixedWidth(kLeftColumnWidth);
    left->addWidget(leftSpan);

    // A frame around the picture and its note; the picture moves inside it.
    auto* frame = new QFrame(page);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(10, 326, kLeftColumnWidth - 2, 184);
    QLabel* picture = b.picture("Image26");
    picture->setParent(page);
    QLabel* note = b.caption("Notes:This picture is for reference,please see to the real product.");
    note->setParent(page);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setGeometry(122, 346, kLeftColumnWidth - 122, 90);

    // Right: the data sheet.
    auto* sheet = new QGridLayout;
    sheet->setHorizontalSpacing(8);
    sheet->setVerticalSpacing(2);
    sheet->setColumnStretch(1, 1);
    columns->addLayout(sheet, 1);
    QList<QWidget*> captions;
    int r = 0;
    for (const DataSheetBlock& block : inverterDataSheet()) {
        if (r > 0) sheet->setRowMinimumHeight(r++, 4);
        sheet->addWidget(b.heading(block.heading), r++, 0, 1, 2);
        sheet->addWidget(b.separator(), r++, 0, 1, 2);
        for (const DataSheetRow& row : block.rows) {
            QLabel* caption = b.caption(row.caption);
            captions << caption;
            QLabel* value = b.value(row.value);
            value->setMinimumHeight(PageBuilder::kRowHeight - 2);
            value->setWordWrap(true);
            sheet->addWidget(caption, r, 0);
            sheet->addWidget(value, r++, 1);
        }
    }
    sheet->setRowStretch(r, 1);
    PageBuilder::sameWidth(captions);

    frame->lower();
    picture->raise();
    note->raise();
    return page;
}

}  // namespace juv
