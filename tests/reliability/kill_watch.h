#pragma once
// What a player's data folder must look like after the game was killed at any moment: the store
// file and the save file are each absent (never having been written), the version seen at the
// previous look or a valid new one; a temporary file that a killed write left behind is cleared
// by the next start that saves; nothing was moved aside as corrupt; and the progress the files
// hold never goes back: the balance plus the money spent on purchase panels, the panels paid off,
// each panel's remaining price and step-on count, the tutorial step, the level, and each saved
// on/off flag, which changes at most once (an object unlocked, or a locked cover removed).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Reliability {

// Progress as the files on disk give it.
struct SavedProgress {
    double balance = 0;
    double spent = 0;   // on the level's purchase panels: price less remaining price
    int purchases = 0;  // panels paid off
    int tutorialStep = 0;
    int level = 1;

    std::string Describe() const;
};

class DataFolderWatch {
public:
    // `panelPrices`: the full price of each purchase panel of the level, by its store key.
    DataFolderWatch(std::string folder, std::map<std::string, float> panelPrices);

    // Looks at the folder as a restart would find it; the problems found, one line each. Takes
    // what it sees as the state the next look compares with.
    std::vector<std::string> Look();
    // The same, for a folder that the game left by quitting: no temporary file at all.
    std::vector<std::string> LookAfterQuit();

    const SavedProgress& progress() const { return _progress; }
    // What the panels still ask for, as last seen.
    double Unpaid() const;
    int storeVersions() const { return _storeVersions; }
    int saveVersions() const { return _saveVersions; }
    // Temporaries seen, over every look.
    int temporariesSeen() const { return _temporariesSeen; }

private:
    struct Versioned {
        std::optional<std::string> text;  // nothing: no file
    };

    std::vector<std::string> LookAt(bool quit);
    void LookAtStore(std::vector<std::string>& problems, bool& storeChanged);
    void LookAtSave(std::vector<std::string>& problems);
    void LookAtTemporaries(std::vector<std::string>& problems, bool storeChanged, bool quit);

    std::string _folder;
    bool _levelAdvanced = false;  // the store's last version moved to a later level
    std::map<std::string, float> _panelPrices;
    Versioned _store;
    Versioned _save;
    SavedProgress _progress;
    std::map<std::string, float> _remaining;  // by panel key, as last seen
    std::map<std::string, int> _stepOns;      // by panel key, as last seen
    std::vector<bool> _firstFlags;            // the save's flags as first seen
    std::vector<bool> _lastFlags;
    std::vector<int> _flagChanges;       // how often each flag has changed
    std::set<std::string> _temporaries;  // seen at the last look
    int _storeVersions = 0;
    int _saveVersions = 0;
    int _temporariesSeen = 0;
};

}  // namespace Reliability
