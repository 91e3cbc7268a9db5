// "Inverter Select ": the fixed model list, the data sheet and the picture.
#pragma once

#include <string>

#include "workflow/workflow_page.h"

namespace juv {

class InverterPage : public WorkflowPage {
public:
    // Wires the model list and the picture maintenance list to their handlers.
    explicit InverterPage(DesignWorkflow& workflow);

    void inverter_init();
    void ComboBox17Change();
    void ComboBox18Change();

    // The model by name, with no data sheet (a design opened on a catalogue without it).
    void keepInverterWithoutSheet(const std::string& model);

private:
    bool loadInverter(const std::string& model);
    void dropInverterSheet(const std::string& model);
    void forgetInverterJudgements();
    void writeInverterSystemList();
};

}  // namespace juv
