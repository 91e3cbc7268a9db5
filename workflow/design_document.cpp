/*
 * Ties the workflow's page to a design file: entries() takes a snapshot of everything a file
 * stores, modified() compares it with the baseline taken at the last save, open or new design, and
 * save/saveCopy write it atomically. open() reads a file, checks it against the page's own limits
 * and only then replays it through the page as a designer would, reporting catalogue rows that are
 * gone or whose key data changed. keySource_ holds the key data of the file last saved or opened,
 * so entries() can still give key data for a site, module or inverter that is not in memory. The
 * workflow's new-design hook resets path, stamp, key source and baseline, and the destructor
 * removes that hook.
 */
#include "workflow/design_document.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "engine/site_model_choice.h"
#include "workflow/inverter_page.h"
#include "workflow/location_page.h"
#include "workflow/result_page.h"
#include "workflow/strings_page.h"

namespace juv {

namespace {

// An absent number (text that does not parse, such as an empty field) becomes nullopt, not 0, so
// the file can tell "not entered" from zero.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    if (!parseInteger(text, value)) return std::nullopt;
    return value;
}

// A list text that is a prompt ("Choose city!") or empty names nothing.
std::string chosen(const std::string& text, const std::string& prompt) {
    // The prompt is compared with its translated text. Both the prompt and an empty list text give
    // an empty string.
    return text == prompt ? std::string{} : text;
}

// Puts the arguments in place of "%1", "%2" in one pass, so that an argument
// holding "%2" (a file name may) stays as it is.
std::string fill(const std::string& pattern, const std::vector<std::string>& args) {
    // Example: pattern "a %2" with args {x, y}: at '%', n = '2' - '1' = 1 < 2, so y is appended
    // and the digit skipped, giving "a y". A following character below '1' wraps n to a huge
    // size_t, so that '%' is copied as is.
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const size_t n = i + 1 < pattern.size() ? static_cast<size_t>(pattern[i + 1] - '1') : 9;
        if (pattern[i] == '%' && n < args.size()) {
            out += args[n];
            // Skips the digit that named the argument.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The separator goes only between parts, so {"a","b"} with ", " gives "a, b" and an empty list
// gives "".
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// Entry-form captions serve as the names of the key data; their trailing blanks go.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The braces fill ModuleKeyData in order, so this order must follow its members: power, MPP
// voltage and current, open-circuit voltage, short-circuit current, then the two coefficients.
ModuleKeyData keyData(const TModuleData& m) {
    return {m.power, m.MPP_V, m.mpp_i, m.kailu_V, m.duanlu_i, m.kailu_kx, m.mpp_mx};
}

// The height is widened to double to match the other key figures.
SiteKeyData keyData(const TSiteClimate& site) {
    return {static_cast<double>(site.height), site.latitude, site.monthly, site.ownTemperatures};
}

// The twelve temperatures as a message shows them, "-" for none.
std::string temperaturesText(const std::optional<std::array<double, 12>>& temperatures) {
    // Example: twelve values 1.5, 2, ... give "1.5/2/...". No own temperatures give "-".
    if (!temperatures) return "-";
    std::string out;
    for (double t : *temperatures) out += (out.empty() ? "" : "/") + formatGeneral(t);
    return out;
}

// English month names, passed through tr only when a message shows them.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

InverterKeyData keyData(const TInverterData& d) {
    return {d.power_DC_MAX_value, d.output_ACpower_value, d.max_v_value, d.MPP_min_value,
            d.input_maxI_value};
}

}  // namespace

// The baseline is taken at once, so a fresh document counts as unmodified.
DesignDocument::DesignDocument(DesignWorkflow& workflow, Catalogue& catalogue, Messages& messages)
    : workflow_(workflow), catalogue_(catalogue), messages_(messages) {
    baseline_ = entries();
    // Runs on each new design state. The next open or save refills these, and the new baseline
    // makes the fresh design unmodified.
    workflow_.onNewDesignState = [this] {
        path_.clear();
        keySource_ = DesignEntries{};
        stamp_.reset();
        baseline_ = entries();
        forcedModified_ = false;
    };
}

// Clears the hook, so the workflow never calls into a destroyed document through the captured
// this.
DesignDocument::~DesignDocument() { workflow_.onNewDesignState = nullptr; }

// Reads every entry from the page's texts and the design in memory. It never consults the
// catalogue, so it is cheap enough for modified() to call on every caption.
DesignEntries DesignDocument::entries() const {
    const PageModel& page = workflow_.page();
    const auto text = [&](const char* name) -> const std::string& { return page.text(name); };
    DesignEntries d;
    d.coordinates = workflow_.coordinateSite();
    // A coordinate site stands in for country and city. A city is recorded only under a chosen
    // country.
    if (!d.coordinates) {
        d.country = chosen(text("ComboBox1"), workflow_.tr("Choose Country !"));
        if (!d.country.empty()) d.city = chosen(text("ComboBox2"), workflow_.tr("Choose city!"));
    }
    d.maxPvTemp = wholeNumber(text("SpinEdit1"));
    d.minPvTemp = wholeNumber(text("SpinEdit2"));
    d.designTemp = wholeNumber(text("SpinEdit3"));
    d.tilt = wholeNumber(text("SpinEdit4"));
    d.azimuth = wholeNumber(text("SpinEdit5"));
    d.siteModel = siteModelName(workflow_.siteModel());
    const TDesignProject& design = workflow_.design();
    const DesignEntries& file = keySource_;
    const TSiteClimate& site = design.Site;
    // Site key data comes from the design in memory when it holds this very site and did not keep
    // it without data. Otherwise it comes from the last file with the same country and city.
    // Otherwise it stays absent.
    if (!d.city.empty() && !workflow_.siteKept() && site.country == d.country &&
        site.city == d.city)
        d.siteData = keyData(site);
    else if (!d.city.empty() && file.country == d.country && file.city == d.city)
        d.siteData = file.siteData;
    // The model whose data the checks use is the one the design holds.
    const TInverterData& inverter = design.Inverter;
    // The list's text is used only when the design holds no inverter. Key data then comes only
    // from a file naming the same model.
    d.inverter = inverter.inverter_type.empty() ? text("ComboBox17") : inverter.inverter_type;
    if (!inverter.inverter_type.empty())
        d.inverterData = keyData(inverter);
    else if (!d.inverter.empty() && file.inverter == d.inverter)
        d.inverterData = file.inverterData;

    // Each of the three strings is read the same way. The plane angles are recorded only when the
    // plane choice is at item 1.
    const auto& strings = DesignWorkflow::stringControls();
    for (size_t i = 0; i < 3; ++i) {
        StringEntries& s = d.strings[i];
        s.maker = chosen(page.text(strings[i].makerList), workflow_.tr("Choose Manufacturer!"));
        if (!s.maker.empty())
            s.moduleType =
                chosen(page.text(strings[i].typeList), workflow_.tr("Choose PV-Modules !"));
        s.parallel = wholeNumber(page.text(strings[i].stringsInput));
        s.perString = wholeNumber(page.text(strings[i].perStringInput));
        s.input = wholeNumber(page.text(strings[i].inputList));
        const PlaneControls& plane = planeControls()[i];
        s.ownPlane = page.control(plane.choice).itemIndex == 1;
        if (s.ownPlane) {
            s.planeTilt = wholeNumber(page.text(plane.tilt));
            s.planeAzimuth = wholeNumber(page.text(plane.azimuth));
        }
        // Without a module type there is no module key data to record.
        if (s.moduleType.empty()) continue;
        const TModuleData& module = i == 0   ? design.StringA.Module
                                    : i == 1 ? design.StringB.Module
                                             : design.StringC.Module;
        // A kept string (one without catalogue data) never takes its data from memory. The file's
        // entries are searched instead, and the last match with the same maker and type wins.
        if (!workflow_.stringKept(static_cast<StringId>(i)) && module.product_name == s.maker &&
            module.strings_type == s.moduleType) {
            s.module = keyData(module);
            continue;
        }
        for (const StringEntries& saved : file.strings)
            if (saved.module && saved.maker == s.maker && saved.moduleType == s.moduleType)
                s.module = saved.module;
    }
    const auto& cables = DesignWorkflow::cableControls();
    for (size_t i = 0; i < 4; ++i) {
        CableEntries& c = d.cables[i];
        // The material is stored untranslated: "Al" when the list shows the translated "Al",
        // otherwise "Cu". This keeps the file independent of the interface language.
        c.material = page.text(cables[i].material) == workflow_.tr("Al") ? "Al" : "Cu";
        c.length = wholeNumber(page.text(cables[i].length));
        c.crossSection = page.text(cables[i].crossSection);
    }
    d.designUnit = text("Edit2");
    d.designer = text("Edit3");
    d.economics = workflow_.design().Economics;
    d.losses = workflow_.design().Losses;
    d.customerName = text("CustomerName");
    d.customerAddress = text("CustomerAddress");
    d.projectRef = text("ProjectRef");
    d.dcAcTarget = text(inputs::DcAcTarget.name);
    // Requires currentPage() to be a valid index into pageNames().
    d.page = page.pageNames()[static_cast<size_t>(page.currentPage())];
    return d;
}

// Builds a fresh snapshot on each call. A forced flag from restoredAs keeps the document modified
// even when the entries match.
bool DesignDocument::modified() const {
    return forcedModified_ || !sameEntries(entries(), baseline_);
}

// Leaves the baseline alone and only adopts the path, its stamp (none for an empty path) and the
// given modified state.
void DesignDocument::restoredAs(const std::string& path, bool modified) {
    path_ = path;
    stamp_ = path.empty() ? std::nullopt : fileStamp(path);
    forcedModified_ = modified;
}

// False without a path or stamp. A stamp that cannot be read now also counts as unchanged.
bool DesignDocument::changedOnDisk() const {
    if (path_.empty() || !stamp_) return false;
    const std::optional<FileStamp> now = fileStamp(path_);
    return now && *now != *stamp_;
}

// Only the file name part of the path is shown.
std::string DesignDocument::displayName() const {
    if (path_.empty()) return workflow_.tr("Untitled");
    return std::filesystem::path(path_).filename().string();
}

std::string DesignDocument::windowCaption() const {
    return workflow_.page().caption() + " - " + displayName() + (modified() ? " *" : "");
}

// The new baseline makes modified() false until the next entry differs.
void DesignDocument::markSaved(const std::string& path) {
    path_ = path;
    baseline_ = entries();
    forcedModified_ = false;
}

// ---------------------------------------------------------------------------
// Saving

bool DesignDocument::save(const std::string& path) { return write(path, true); }

// adopt false: the file is written, but path, baseline, key source and stamp stay as they were.
bool DesignDocument::saveCopy(const std::string& path) { return write(path, false); }

// Returns true on success. Every failure is reported through messages_ and returns false with the
// document's state untouched.
bool DesignDocument::write(const std::string& path, bool adopt) {
    // The key data of the design in memory: a save never needs the catalogue.
    const DesignEntries design = entries();
    // The read-only test and the clean-up of temporary files use the write target and its folder,
    // while the write itself is given path.
    const std::string target = writeTarget(path);
    if (isReadOnlyFile(target)) {
        messages_.show(fill(workflow_.tr("The file is read-only: %1"), {path}));
        return false;
    }
    // The result is 0 on success, otherwise an errno value that the switch below turns into a
    // reason.
    const int error = writeFileAtomically(path, designFileText(design));
    if (error == 0) {
        // Stale temporary files are cleared only after a write that succeeded.
        removeStaleTemporaryFiles(std::filesystem::path(target).parent_path().string());
        if (adopt) {
            // The key source is set before markSaved, so its entries() call can reuse this key
            // data. The stamp is taken after the write, so changedOnDisk ignores this save.
            keySource_ = design;
            markSaved(path);
            stamp_ = fileStamp(path);
        }
        return true;
    }
    std::string why;
    // Related errno values share one readable reason. Any other value falls back to the C
    // library's text for it.
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            why = workflow_.tr("the folder does not exist.");
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            why = workflow_.tr("the folder cannot be written.");
            break;
        case ENOSPC:
        case EDQUOT:
            why = workflow_.tr("the disk is full.");
            break;
        case EISDIR:
            why = workflow_.tr("a folder has that name.");
            break;
        default:
            why = std::strerror(error);
    }
    messages_.show(fill(workflow_.tr("The design could not be saved to %1: %2"), {path, why}));
    return false;
}

// ---------------------------------------------------------------------------
// Opening

std::string DesignDocument::openFailed(const std::string& path, const std::string& problem) const {
    // Every open failure shares this frame. Example: path "d.json" and problem "the file is
    // empty." give one sentence naming both.
    return fill(workflow_.tr("The design file %1 cannot be opened: %2"), {path, problem});
}

// Values that the page itself limits: ranges of the number inputs, the items of
// the fixed lists and the page names. Checked before anything changes.
std::string DesignDocument::checkAgainstPage(const DesignEntries& d) const {
    const PageModel& page = workflow_.page();
    const auto inRange = [&](const std::optional<int>& value, const char* input) {
        const Control& c = page.control(input);
        // An absent value always passes. Only a number that is present must lie within the
        // control's minimum and maximum.
        return !value || (*value >= c.minimum && *value <= c.maximum);
    };
    const std::pair<const std::optional<int>*, const char*> location[] = {
        {&d.maxPvTemp, "maxPvTemp"},
        {&d.minPvTemp, "minPvTemp"},
        {&d.designTemp, "designTemp"},
        {&d.tilt, "tilt"},
        {&d.azimuth, "azimuth"}};
    // Only the first four location pairs are checked against their inputs here. The azimuth is
    // checked below against the site model the file names.
    const char* inputs[] = {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4"};
    for (size_t i = 0; i < 4; ++i)
        if (!inRange(*location[i].first, inputs[i]))
            return std::string("location.") + location[i].second;
    // The azimuth's range is the one of the design's own site model.
    const SiteModelKind model = siteModelFromName(d.siteModel);
    // Example: an azimuth outside azimuthMinimum..azimuthMaximum of the file's model gives
    // "location.azimuth", even when the page's current input would accept it.
    if (d.azimuth && (*d.azimuth < azimuthMinimum(model) || *d.azimuth > azimuthMaximum(model)))
        return "location.azimuth";
    const auto& strings = DesignWorkflow::stringControls();
    for (size_t i = 0; i < 3; ++i) {
        const std::string at = "strings[" + std::to_string(i) + "].";
        if (!inRange(d.strings[i].parallel, strings[i].stringsInput.c_str()))
            return at + "parallel";
        if (!inRange(d.strings[i].perString, strings[i].perStringInput.c_str()))
            return at + "perString";
    }
    const auto& cables = DesignWorkflow::cableControls();
    for (size_t i = 0; i < 4; ++i) {
        const std::string at = "cables[" + std::to_string(i) + "].";
        if (!inRange(d.cables[i].length, cables[i].length.c_str())) return at + "length";
        // The cross-section must be one of the list's items, compared as exact text.
        const auto& sections = page.control(cables[i].crossSection).items;
        if (std::find(sections.begin(), sections.end(), d.cables[i].crossSection) == sections.end())
            return at + "crossSection";
    }
    const auto& pages = page.pageNames();
    // An empty page name passes, and play then falls back to the first page.
    if (!d.page.empty() && std::find(pages.begin(), pages.end(), d.page) == pages.end())
        return "page";
    return {};
}

// Returns false with a message and the page untouched when the file cannot be used, and true once
// it has been played in.
bool DesignDocument::open(const std::string& path) {
    const DesignFileReading reading = readDesignFile(path);
    std::string problem;
    // readDesignFile names the faulty entry only for WrongValue. A well-read file gets its entry
    // from the page check instead.
    std::string wrongEntry = reading.entry;
    switch (reading.problem) {
        case DesignFileProblem::None:
            // The page limits are checked only for a file that was read without problems.
            wrongEntry = checkAgainstPage(reading.design);
            if (!wrongEntry.empty())
                problem = fill(workflow_.tr("the entry %1 holds a value no design can have."),
                               {wrongEntry});
            break;
        case DesignFileProblem::Unreadable:
            problem = workflow_.tr("the file cannot be read.");
            break;
        case DesignFileProblem::TooLarge:
            problem = workflow_.tr("the file is far too large for a design.");
            break;
        case DesignFileProblem::Empty:
            problem = workflow_.tr("the file is empty.");
            break;
        case DesignFileProblem::NotJson:
        case DesignFileProblem::NotDesignFile:
            problem = workflow_.tr("it is not a design file.");
            break;
        case DesignFileProblem::Truncated:
            problem = workflow_.tr("the file is incomplete.");
            break;
        case DesignFileProblem::NewerVersion:
            problem = workflow_.tr("it was saved by a newer version of the program.");
            break;
        case DesignFileProblem::WrongValue:
            problem =
                fill(workflow_.tr("the entry %1 holds a value no design can have."), {wrongEntry});
            break;
    }
    // Every failure returns before play, so a bad file never changes the design on screen.
    if (!problem.empty()) {
        messages_.show(openFailed(path, problem));
        return false;
    }

    std::vector<std::string> missing, kept;
    play(reading.design, missing, kept);
    // After the play, whose New Design forgets the previous design's file.
    keySource_ = reading.design;
    // markSaved takes the baseline after the key source is set, so its snapshot includes the
    // file's key data and a just-opened design reads as unmodified.
    markSaved(path);
    stamp_ = fileStamp(path);
    // One message lists every missing name, followed by the notes of what was kept.
    if (!missing.empty()) {
        std::string text = fill(workflow_.tr("The catalogue no longer holds %1; the design keeps "
                                             "the names, without their catalogue data."),
                                {joined(missing, ", ")});
        for (const std::string& part : kept) text += " " + part;
        messages_.show(text);
    }
    // Names already reported as missing are passed along, so they are not compared against the
    // catalogue again.
    const std::string changes = findCatalogueChanges(reading.design, missing);
    if (!changes.empty()) messages_.show(changes);
    return true;
}

// The entries go in page by page, each page selected first when its tab can be
// entered, each list chosen and each input typed only as a designer could.
void DesignDocument::play(const DesignEntries& d, std::vector<std::string>& missing,
                          std::vector<std::string>& kept) {
    // Records each missing name only once.
    const auto lacking = [&](const std::string& name) {
        if (std::find(missing.begin(), missing.end(), name) == missing.end())
            missing.push_back(name);
    };
    DesignWorkflow& w = workflow_;
    PageModel& page = w.page();
    // New Design clears the page and fires the new-design hook, resetting path, key source and
    // baseline before anything is entered.
    w.menuCommand("New Design");
    w.result().setLosses(d.losses);
    w.result().setEconomics(d.economics);
    // The site model first, so that the city and the angles go through it.
    const SiteModelKind model = siteModelFromName(d.siteModel);
    if (model != w.siteModel()) w.useSiteModelForDesign(model);
    // The designer walks the pages up to the one shown when saving, and enters
    // the later pages' entries before coming back to it.
    const auto& pages = page.pageNames();
    const auto shownAt = std::find(pages.begin(), pages.end(), d.page);
    // Example: the saved page "Cabling" found at index 3 gives shown = 3. A name that is not found
    // gives page 0.
    const int shown = shownAt == pages.end() ? 0 : static_cast<int>(shownAt - pages.begin());
    int walking = 0;             // the page whose entries go in now
    bool enteredBeyond = false;  // an entry of a page after the one shown
    const auto visit = [&](int index) {
        walking = index;
        // Tabs are selected only up to the shown page. Later pages get their entries while the
        // shown page stays current.
        if (index <= shown && page.currentPage() != index) w.selectPage(index);
    };
    // Notes that a page after the shown one received an entry, so its guidance is rewritten at the
    // end.
    const auto entered = [&] { enteredBeyond = enteredBeyond || walking > shown; };
    // Chooses `item` of a list; false when the list does not hold it.
    const auto choose = [&](const std::string& list, const std::string& item) {
        const auto& items = page.control(list).items;
        const auto it = std::find(items.begin(), items.end(), item);
        // An item the list does not hold enters nothing, and the caller decides what is lacking.
        if (it == items.end()) return false;
        entered();
        // An enabled, visible list is chosen as a user would, running its handling. Otherwise only
        // the index is set.
        if (page.effectivelyEnabled(list) && page.control(list).visible)
            page.userChoose(list, static_cast<int>(it - items.begin()));
        else
            page.setItemIndex(list, static_cast<int>(it - items.begin()));
        return true;
    };
    const auto type = [&](const std::string& input, const std::optional<int>& value) {
        if (!value) return;
        const Control& c = page.control(input);
        const std::string text = std::to_string(*value);
        // Absent values, read-only or hidden inputs and texts already equal are skipped. Example:
        // value 30 on an input showing "30" runs nothing.
        if (c.readOnly || !c.visible || c.text == text) return;
        entered();
        if (page.effectivelyEnabled(input))
            page.userType(input, text);
        else
            page.setText(input, text);  // a disabled run keeps its entries for later
    };
    const auto write = [&](const char* field, const std::string& text) {
        // Free text fields are typed only when their text differs.
        if (page.text(field) == text) return;
        entered();
        page.userType(field, text);
    };

    visit(0);
    // A coordinate site replaces the country and city lists entirely.
    if (d.coordinates) {
        entered();
        w.location().useCoordinateSite(*d.coordinates);
    } else if (!d.country.empty()) {
        const bool countryFound = choose("ComboBox1", d.country);
        // Example: country "X" found but city "Y" not gives the missing name "X Y". The site is
        // kept with the tilt and azimuth, and 0 is used where the file has none.
        if (!countryFound || (!d.city.empty() && !choose("ComboBox2", d.city))) {
            lacking(d.city.empty() ? d.country : d.country + " " + d.city);
            entered();
            const int tilt = d.tilt.value_or(0), azimuth = d.azimuth.value_or(0);
            w.location().keepSiteWithoutData(d.country, d.city, tilt, azimuth);
            kept.push_back(fill(w.tr("The tilt %1 and the azimuth %2 were kept; the site's "
                                     "climate data and the energy yield were not."),
                                {std::to_string(tilt), std::to_string(azimuth)}));
        }
    }
    // Each temperature and angle is typed only if it differs from what the page shows once the
    // location is in.
    type("SpinEdit1", d.maxPvTemp);
    type("SpinEdit2", d.minPvTemp);
    type("SpinEdit3", d.designTemp);
    type("SpinEdit4", d.tilt);
    type("SpinEdit5", d.azimuth);

    visit(1);
    // Nothing happens when the list already shows the file's inverter.
    if (!d.inverter.empty() && d.inverter != page.text("ComboBox17")) {
        bool known = false;
        try {
            known = catalogue_.LoadInverter(d.inverter).has_value();
        } catch (const std::exception&) {
            // A catalogue that throws counts as holding the model, so the list's own handling
            // reports the failure.
            known = true;  // choosing it reports the catalogue failure as usual
        }
        // An unknown model, or one the list lacks, is kept by name without a data sheet.
        if (!known || !choose("ComboBox17", d.inverter)) {
            lacking(d.inverter);
            entered();
            w.inverter().keepInverterWithoutSheet(d.inverter);
        }
    }

    visit(2);
    // The DC/AC target is set before any string runs its checks.
    if (page.text(inputs::DcAcTarget.name) != d.dcAcTarget)
        choose(inputs::DcAcTarget.name, d.dcAcTarget);
    const auto& strings = DesignWorkflow::stringControls();
    for (size_t i = 0; i < 3; ++i) {
        const StringEntries& s = d.strings[i];
        // The input list is chosen before the plane and the module of each string.
        if (s.input && page.text(strings[i].inputList) != std::to_string(*s.input))
            choose(strings[i].inputList, std::to_string(*s.input));
        // The plane, also while the classic model hides it: the design keeps it.
        const PlaneControls& plane = planeControls()[i];
        if (s.ownPlane) {
            // Item 1 is the own-plane choice that entries() records as ownPlane.
            choose(plane.choice, page.control(plane.choice).items[1]);
            for (const auto& [input, value] :
                 {std::pair{&plane.tilt, s.planeTilt}, std::pair{&plane.azimuth, s.planeAzimuth}}) {
                if (!value || page.text(*input) == std::to_string(*value)) continue;
                if (page.control(*input).visible)
                    page.userType(*input, std::to_string(*value));
                else
                    page.setText(*input, std::to_string(*value));
            }
        }
        if (s.maker.empty()) continue;
        const bool makerFound = choose(strings[i].makerList, s.maker);
        // A maker the list lacks is still shown as its text. It counts as missing on its own only
        // when no module type follows, since otherwise "maker type" names it.
        if (!makerFound) {
            entered();
            page.setText(strings[i].makerList, s.maker);
            if (s.moduleType.empty()) lacking(s.maker);
        }
        if (s.moduleType.empty()) continue;
        // A module that cannot be chosen keeps its type and counts without data. A note is added
        // only when a count is not zero, and its counts are not typed.
        if (!makerFound || !choose(strings[i].typeList, s.moduleType)) {
            lacking(s.maker + " " + s.moduleType);
            entered();
            const int parallel = s.parallel.value_or(0), perString = s.perString.value_or(0);
            w.strings().keepStringWithoutData(static_cast<StringId>(i), s.moduleType, parallel,
                                              perString);
            if (parallel != 0 || perString != 0)
                kept.push_back(fill(w.tr("The counts of string %1 were kept (%2 × %3); the "
                                         "string is not checked."),
                                    {std::string(1, strings[i].letter), std::to_string(parallel),
                                     std::to_string(perString)}));
            continue;
        }
        // Counts are typed only after the module is chosen, so they go through the chosen module's
        // handling.
        type(strings[i].stringsInput, s.parallel);
        type(strings[i].perStringInput, s.perString);
    }

    visit(3);
    const auto& cables = DesignWorkflow::cableControls();
    for (size_t i = 0; i < 4; ++i) {
        const CableEntries& c = d.cables[i];
        // The stored "Al"/"Cu" is translated back to the list's text before comparing.
        const std::string material = w.tr(c.material);
        // Each run's material, length and cross-section are set in that order, each only where it
        // differs.
        if (page.text(cables[i].material) != material) choose(cables[i].material, material);
        type(cables[i].length, c.length);
        if (page.text(cables[i].crossSection) != c.crossSection)
            choose(cables[i].crossSection, c.crossSection);
    }

    visit(4);
    // Free text of the last page, each typed only when it differs.
    write("Edit2", d.designUnit);
    write("Edit3", d.designer);
    write("CustomerName", d.customerName);
    write("CustomerAddress", d.customerAddress);
    write("ProjectRef", d.projectRef);

    // Coming back to the page shown writes its guidance again.
    if (page.currentPage() != shown)
        w.selectPage(shown);
    else if (enteredBeyond)
        w.RzPageControl1Change();
}

// Every key value the file holds that the catalogue's row no longer has, in
// one text; empty when nothing changed.
std::string DesignDocument::findCatalogueChanges(const DesignEntries& d,
                                                 const std::vector<std::string>& missing) const {
    // Each owner (site, module or inverter) is named once, and its differences are joined into one
    // clause.
    std::vector<std::string> names, differences;
    const auto isMissing = [&](const std::string& name) {
        return std::find(missing.begin(), missing.end(), name) != missing.end();
    };
    // Values are compared exactly as doubles, and each difference reads "caption saved → now".
    const auto compare = [&](const char* caption, double saved, double now,
                             std::vector<std::string>& into) {
        if (saved == now) return;
        into.push_back(trimmed(workflow_.tr(caption)) + " " + formatGeneral(saved) + " → " +
                       formatGeneral(now));
    };
    // A second string using the same module as an earlier one adds nothing.
    const auto note = [&](const std::string& owner, const std::vector<std::string>& found) {
        if (found.empty()) return;
        if (std::find(names.begin(), names.end(), owner) != names.end()) return;
        names.push_back(owner);
        differences.push_back(owner + ": " + joined(found, ", "));
    };
    const std::string siteName = d.country + " " + d.city;
    // Only a site whose key data the file holds, and which was found at open, is compared. A
    // catalogue that throws or lacks the row reports nothing.
    if (d.siteData && !d.city.empty() && !isMissing(siteName)) {
        TSiteClimate now;
        bool found = false;
        try {
            found = catalogue_.LoadSite(d.country, d.city, now);
        } catch (const std::exception&) {
        }
        if (found) {
            const SiteKeyData& saved = *d.siteData;
            std::vector<std::string> changed;
            compare("Height [m]", saved.height, now.height, changed);
            compare("Latitude [Degree]", saved.latitude, now.latitude, changed);
            for (size_t m = 0; m < 12; ++m) {
                if (saved.monthly[m] == now.monthly[m]) continue;
                changed.push_back(fill(workflow_.tr("Radiation %1"), {workflow_.tr(kMonths[m])}) +
                                  " " + formatGeneral(saved.monthly[m]) + " → " +
                                  formatGeneral(now.monthly[m]));
            }
            // the sky model's yield runs on them
            if (saved.temperatures != now.ownTemperatures)
                changed.push_back(workflow_.tr("Monthly temperatures [Deg.C]") + " " +
                                  temperaturesText(saved.temperatures) + " → " +
                                  temperaturesText(now.ownTemperatures));
            note(siteName, changed);
        }
    }
    for (const StringEntries& s : d.strings) {
        if (!s.module || s.maker.empty() || s.moduleType.empty()) continue;
        const std::string owner = s.maker + " " + s.moduleType;
        // Modules reported missing are skipped, as are rows that throw or are no longer found.
        if (isMissing(s.maker) || isMissing(owner)) continue;
        std::optional<TModuleData> row;
        try {
            row = catalogue_.LoadModule(s.maker, s.moduleType);
        } catch (const std::exception&) {
            continue;
        }
        if (!row) continue;
        const ModuleKeyData now = keyData(*row);
        std::vector<std::string> found;
        compare("Peak power[W]", s.module->power, now.power, found);
        compare("MPP-voltage[V]", s.module->mppVoltage, now.mppVoltage, found);
        compare("MPP-current[A]", s.module->mppCurrent, now.mppCurrent, found);
        compare("Open circuit voltage[V]", s.module->openCircuitVoltage, now.openCircuitVoltage,
                found);
        compare("Short circuit current[A]", s.module->shortCircuitCurrent, now.shortCircuitCurrent,
                found);
        // The coefficients are compared only when the file holds them.
        if (s.module->openCircuitCoefficient)
            compare("Temp. coefficient of open circuit voltage[%/°C]",
                    *s.module->openCircuitCoefficient, *now.openCircuitCoefficient, found);
        if (s.module->mppVoltageCoefficient)
            compare("Temp. coefficient of MPP voltage[%/°C]", *s.module->mppVoltageCoefficient,
                    *now.mppVoltageCoefficient, found);
        note(owner, found);
    }
    // The inverter is compared only when the file holds its key data and it was not reported
    // missing.
    if (d.inverterData && !d.inverter.empty() && !isMissing(d.inverter)) {
        std::optional<TInverterData> row;
        try {
            row = catalogue_.LoadInverter(d.inverter);
        } catch (const std::exception&) {
        }
        if (row) {
            const InverterKeyData now = keyData(*row);
            const InverterKeyData& saved = *d.inverterData;
            std::vector<std::string> found;
            compare("Max. Power[kw]", saved.maxPvPower, now.maxPvPower, found);
            compare("Rated AC power [KW] ", saved.ratedAcPower, now.ratedAcPower, found);
            compare("Max. DC Voltage [V]", saved.maxDcVoltage, now.maxDcVoltage, found);
            compare("MPP-Min.voltage[V]", saved.minMppVoltage, now.minMppVoltage, found);
            compare("Max. DC current [A] ", saved.maxDcCurrent, now.maxDcCurrent, found);
            note(d.inverter, found);
        }
    }
    // Example: two changed modules give "The catalogue data of A, B have changed since the design
    // was saved: A: Peak power[W] 300 → 305; B: ...".
    if (differences.empty()) return {};
    return fill(
        workflow_.tr("The catalogue data of %1 have changed since the design was saved: %2"),
        {joined(names, ", "), joined(differences, "; ")});
}

}  // namespace juv
