// What every page of the workflow shares: the workflow that owns it, with the design,
// the page model, the catalogue and the other pages.
#pragma once

#include <string>

#include "workflow/design_workflow.h"

namespace juv {

class WorkflowPage {
public:
    WorkflowPage(const WorkflowPage&) = delete;
    WorkflowPage& operator=(const WorkflowPage&) = delete;

protected:
    explicit WorkflowPage(DesignWorkflow& workflow)
        : w_(workflow),
          page_(workflow.page()),
          design_(workflow.design()),
          catalogue_(workflow.catalogue()),
          messages_(workflow.messages()) {}
    ~WorkflowPage() = default;

    std::string tr(const std::string& designed) const { return w_.tr(designed); }
    void catalogueFailed() { w_.catalogueFailed(); }
    SiteModelKind siteModel() const { return w_.siteModel(); }
    bool hasInverterSheet() const { return w_.hasInverterSheet(); }
    TCheckTemperatures designTemperatures() const { return w_.designTemperatures(); }
    TStringDesign& str(StringId s) { return w_.str(s); }
    TCableDesign& cable(CableId c) { return w_.cable(c); }
    void chose_select() { w_.chose_select(); }

    DesignWorkflow& w_;
    PageModel& page_;
    TDesignProject& design_;
    Catalogue& catalogue_;
    Messages& messages_;
};

}  // namespace juv
