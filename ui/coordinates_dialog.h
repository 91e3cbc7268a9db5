// The dialog behind the country list's "Coordinates…" item: a site anywhere, by latitude,
// longitude, height and an optional name, with the catalogue city nearest to it.
#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace juv {

class DesignWorkflow;

class CoordinatesDialog : public QDialog {
    Q_OBJECT
public:
    // Starts from the site by coordinates in use, if there is one.
    explicit CoordinatesDialog(DesignWorkflow& workflow, QWidget* parent = nullptr);

    // OK: the workflow takes the site (or says "Database review error" and keeps the one
    // in use); the dialog closes either way.
    void accept() override;

private:
    void pointChanged();

    DesignWorkflow& workflow_;
    QDoubleSpinBox* latitude_;
    QDoubleSpinBox* longitude_;
    QSpinBox* height_;
    QLineEdit* name_;
    QLabel* nearest_;
};

// Picking "Coordinates…" opens the dialog over `window`, once the list has settled.
void connectCoordinatesDialog(QWidget* window, DesignWorkflow& workflow);

}  // namespace juv
