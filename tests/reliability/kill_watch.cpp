/*
 * Compares a data folder with what it held at the previous look and describes each way in which it
 * went backwards or broke. A look reads the store, then the save, then the names of temporary
 * files, and the order matters: the store tells the save check that the level advanced, and the
 * temporaries check that a run got as far as saving. Files whose text is unchanged are skipped,
 * and a text that cannot be read is reported without becoming the new reference. Progress is
 * judged as balance plus money spent, since buying moves coins from one to the other.
 */
#include "kill_watch.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <variant>

#include "managers/stores/player_level_store.h"
#include "platform/core/files.h"
#include "platform/core/internal/store_file.h"
#include "shop/coin_ui.h"
#include "tutorial/tutorial.h"
#include "upgrades/purchase_panel_ui.h"
#include "upgrades/saver.h"

namespace fs = std::filesystem;

namespace Reliability {
namespace {

constexpr const char* kStoreFileName = "prefs.json";

// The save file's flags, or why the text is not a save file.
std::variant<std::vector<bool>, std::string> ReadSave(const std::string& text) {
    // Exceptions are off, so a half-written file comes back as a discarded value and becomes a
    // message.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return std::string("not JSON");
    // Exactly one key is accepted, so an extra one is refused too. An empty array is valid and
    // gives no flags.
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("SavedObjectStatus") ||
        !doc["SavedObjectStatus"].is_array())
        return std::string("not {\"SavedObjectStatus\":[...]}");
    std::vector<bool> flags;
    for (const auto& flag : doc["SavedObjectStatus"]) {
        if (!flag.is_boolean()) return std::string("a flag that is not true or false");
        flags.push_back(flag.get<bool>());
    }
    return flags;
}

// The stored type must be exactly T: a key that is missing and a key holding another type both
// give the fallback. The type asked for must therefore match the one the game writes.
template <typename T>
T Get(const engine::store_file::Values& values, const std::string& key, T fallback) {
    const auto it = values.find(key);
    if (it == values.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

}  // namespace

std::string SavedProgress::Describe() const {
    std::ostringstream out;
    out << "balance " << balance << " + spent " << spent << ", " << purchases << " purchases, tutorial step "
        << tutorialStep << ", level " << level;
    return out.str();
}

DataFolderWatch::DataFolderWatch(std::string folder, std::map<std::string, float> panelPrices)
    : _folder(std::move(folder)), _panelPrices(std::move(panelPrices)) {}

std::vector<std::string> DataFolderWatch::Look() { return LookAt(false); }

std::vector<std::string> DataFolderWatch::LookAfterQuit() { return LookAt(true); }

std::vector<std::string> DataFolderWatch::LookAt(bool quit) {
    std::vector<std::string> problems;
    bool storeChanged = false;
    LookAtStore(problems, storeChanged);
    LookAtSave(problems);
    LookAtTemporaries(problems, storeChanged, quit);
    return problems;
}

// A panel without a recorded remaining price counts in full: with prices 100 and 50, and the first
// seen at 30, the result is 80.
double DataFolderWatch::Unpaid() const {
    double unpaid = 0;
    for (const auto& [key, price] : _panelPrices) {
        const auto seen = _remaining.find(key);
        unpaid += seen == _remaining.end() ? price : seen->second;
    }
    return unpaid;
}

void DataFolderWatch::LookAtStore(std::vector<std::string>& problems, bool& storeChanged) {
    const std::string path = engine::Files::Combine(_folder, kStoreFileName);
    std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) {
        // Absence is fine until a version has been seen. The old text is kept, so a vanished file
        // is reported again at each look until it returns.
        if (_store.text) problems.push_back("the store file " + path + " is gone");
        return;
    }
    // Leaving here keeps storeChanged false, which tells the temporaries check that no run is
    // known to have saved since.
    if (_store.text == text) return;
    const engine::store_file::ReadResult read = engine::store_file::Read(*text);
    if (read.corrupt) {
        problems.push_back("the store file " + path + " is neither the last version nor a valid new one (" +
                           *read.corrupt + ")");
        return;
    }
    storeChanged = true;
    ++_storeVersions;
    // Only a valid version gets this far, so later looks compare with the last good text.
    _store.text = std::move(text);

    const auto& values = read.values;
    SavedProgress now;
    now.balance = Get<float>(values, CoinUI::kBalanceKey, 0.0f);
    now.tutorialStep = Get<int>(values, Tutorial::kStepKey, 0);
    now.level = Get<int>(values, std::string(Players::Stores::PlayerLevelStore::CurrentLevelKey), 1);
    // A completed level left for the next one forgets its own progress (its panels, its save, the
    // tutorial): from here on the new level's progress is what may not go back.
    if (now.level > _progress.level) {
        // The flag is left for LookAtSave, which runs next and forgets the old level's flags. With
        // the progress reset, the new level's lower figures do not count as a loss.
        _levelAdvanced = true;
        _remaining.clear();
        _stepOns.clear();
        _progress = SavedProgress{};
        _progress.level = now.level;
    }
    // Grows by one coin per panel in the loop. A balance of 500,000 with 3 panels gives 0.01 + 0.5
    // + 3 = 3.51.
    double slack = 0.01 + 1e-6 * std::abs(now.balance);  // the balance is a float
    for (const auto& [key, price] : _panelPrices) {
        // A panel not yet in the store falls back to its full price and so adds nothing to the
        // money spent.
        const float remaining = Get<float>(values, key, price);
        now.spent += price - remaining;
        if (remaining <= 0) ++now.purchases;
        // A payment step moves the price smoothly and the balance in whole coins.
        slack += 1;
        const auto before = _remaining.find(key);
        if (before != _remaining.end() && remaining > before->second)
            problems.push_back("the remaining price of the panel " + key + " went up from " +
                               std::to_string(before->second) + " to " + std::to_string(remaining));
        _remaining[key] = remaining;
        const int stepOns = Get<int>(values, key + PurchasePanelUI::kTriggerAmountSuffix, 0);
        // The index operator adds a zero for a panel not seen before, so its first count has
        // nothing higher to fall below.
        if (stepOns < _stepOns[key])
            problems.push_back("the step-on count of the panel " + key + " went down from " +
                               std::to_string(_stepOns[key]) + " to " + std::to_string(stepOns));
        _stepOns[key] = stepOns;
    }
    const SavedProgress& was = _progress;
    // Paying 40 from a balance of 100 leaves 60 + 40, the same sum, so a purchase passes while a
    // lost payment or lost earnings do not. The counts are whole numbers and get no slack.
    if (now.balance + now.spent < was.balance + was.spent - slack || now.purchases < was.purchases ||
        now.tutorialStep < was.tutorialStep || now.level < was.level)
        problems.push_back("the progress went back from " + was.Describe() + " to " + now.Describe());
    // Taken over even after a problem, so one setback is reported once and not at each later look.
    _progress = now;
}

void DataFolderWatch::LookAtSave(std::vector<std::string>& problems) {
    const std::string path = _folder + Saver::kFileName;
    std::optional<std::string> text = engine::Files::ReadAllText(path);
    // Reads the flag and clears it in one step. This comes before the test for a missing file, so
    // a save that disappeared along with the old level is not reported as gone.
    if (std::exchange(_levelAdvanced, false)) {
        _save.text.reset();
        _firstFlags.clear();
        _lastFlags.clear();
        _flagChanges.clear();
    }
    if (!text) {
        if (_save.text) problems.push_back("the save file " + path + " is gone");
        return;
    }
    if (_save.text == text) return;
    auto read = ReadSave(*text);
    if (const std::string* wrong = std::get_if<std::string>(&read)) {
        problems.push_back("the save file " + path + " is neither the last version nor a valid new one (" + *wrong +
                           ")");
        return;
    }
    ++_saveVersions;
    _save.text = std::move(text);
    const std::vector<bool>& flags = std::get<std::vector<bool>>(read);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // Flags beyond those known so far, as at the first look or when the list grows, start
        // their own history here with no changes counted.
        if (i >= _firstFlags.size()) {
            _firstFlags.push_back(flags[i]);
            _lastFlags.push_back(flags[i]);
            _flagChanges.push_back(0);
            continue;
        }
        if (flags[i] == _lastFlags[i]) continue;
        _lastFlags[i] = flags[i];
        // A flag changes once, except off, on and off again: a purchase panel revealed and bought.
        const int allowed = _firstFlags[i] ? 1 : 2;
        if (++_flagChanges[i] > allowed)
            problems.push_back("the saved flag " + std::to_string(i) + " went back to " + (flags[i] ? "on" : "off") +
                               " after it had changed");
    }
}

void DataFolderWatch::LookAtTemporaries(std::vector<std::string>& problems, bool storeChanged, bool quit) {
    std::set<std::string> now;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(_folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt") != std::string::npos)
            problems.push_back("a start found a file it could not read and moved it aside as " + name);
        if (name.find(".tmp-") == std::string::npos) continue;
        now.insert(name);
        // A file that stays from one look to the next is counted once.
        if (!_temporaries.contains(name)) ++_temporariesSeen;
        // A run that saved the store had started up, and a start clears what killed writes left.
        if (_temporaries.contains(name) && storeChanged)
            problems.push_back("the temporary file " + name + " of a killed write is still there after a restart");
        else if (quit)
            problems.push_back("the temporary file " + name + " is left after the game quit");
    }
    // Replaced only after the loop, which needs the names of the previous look to tell leftovers
    // from new files.
    _temporaries = std::move(now);
}

}  // namespace Reliability
