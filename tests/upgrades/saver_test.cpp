// The level's save of switched objects: restoring what the file covers, refusing broken files
// with one line and keeping them aside, and writing the file at the pause, quit and store save
// points, unchanged when nothing changed.

#include "upgrades/saver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/files.h"
#include "platform/core/key_value_store.h"
#include "platform/core/log.h"

namespace {

using engine::GameObject;

class SaverTest : public testing_support::EngineTest {
protected:
    // "A" (on), "B" (off) and "C" (on), and a saver listing them, woken now.
    void MakeLevel() {
        engine::Engine& e = Engine();
        _objects = {&e.CreateObject("A"), &e.CreateObject("B"), &e.CreateObject("C")};
        _objects[1]->SetActive(false);
        GameObject& holder = e.CreateObject("Saver");
        holder.SetActive(false);
        _saver = &holder.AddComponent<Saver>();
        for (GameObject* go : _objects) _saver->ObjectsToSave.emplace_back(go);
        holder.SetActive(true);
    }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (GameObject* go : _objects) out.push_back(go->activeSelf());
        return out;
    }
    std::string Path() const { return DataPath() + "/Save.json"; }
    void WriteSave(const std::string& text) { std::ofstream(Path(), std::ios::binary) << text; }
    std::string ReadSave() const { return engine::Files::ReadAllText(Path()).value_or("<none>"); }

    std::vector<GameObject*> _objects;
    Saver* _saver = nullptr;
};

TEST_F(SaverTest, AMissingFileRestoresNothing) {
    engine::LogCapture log;
    MakeLevel();
    EXPECT_EQ(States(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SaverTest, EachCoveredObjectIsSwitchedAsSavedAndTheRestKeepsItsPlacedState) {
    WriteSave(R"({"SavedObjectStatus":[false,true]})");
    // A save killed before its rename left its temporary: the load clears it.
    std::ofstream(Path() + ".tmp-Ab12Cd") << R"({"SavedObjectStatus":[tr)";
    MakeLevel();
    EXPECT_EQ(States(), (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(engine::Files::Exists(Path() + ".tmp-Ab12Cd"));
}

TEST_F(SaverTest, ABrokenFileIsReportedInOneLineKeptAsideAndTheLevelStartsAsPlaced) {
    const std::vector<std::string> broken = {
        R"({"SavedObjectStatus":[false,tr)",           // torn by a crash mid-write
        "",                                            // empty
        "\x01\x02 not json",                           // garbage
        R"([false,true,false])",                       // not an object
        R"({"SavedObjectStatus":[0,1,0]})",            // not booleans
        R"({"SavedObjectStatus":false})",              // not a list
        R"({"Saved":[false]})",                        // another member
        R"({"SavedObjectStatus":[false],"Extra":1})",  // one member too many
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        RestartEngine();
        WriteSave(text);
        engine::LogCapture log;
        MakeLevel();
        EXPECT_EQ(States(), (std::vector<bool>{true, false, true}));
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_NE(log.Lines().back().message.find(Path()), std::string::npos);
        EXPECT_FALSE(engine::Files::Exists(Path()));
        EXPECT_EQ(engine::Files::ReadAllText(Path() + ".corrupt").value_or("<none>"), text);
        engine::Files::Delete(Path() + ".corrupt");
    }
}

TEST_F(SaverTest, TheFileFollowsThePauseTheStoresAutosaveAndTheQuit) {
    MakeLevel();
    _objects[1]->SetActive(true);
    Engine().SetApplicationPause(true);
    EXPECT_EQ(ReadSave(), R"({"SavedObjectStatus":[true,true,true]})");
    Engine().SetApplicationPause(false);

    _objects[0]->SetActive(false);
    Engine().store().SetInt("TutorialStep", 3);
    Frames(60 * 6);  // past the store's autosave
    EXPECT_FALSE(Engine().store().HasUnsavedChanges());
    EXPECT_EQ(ReadSave(), R"({"SavedObjectStatus":[false,true,true]})");

    _objects[2]->SetActive(false);
    Engine().Quit();
    EXPECT_EQ(ReadSave(), R"({"SavedObjectStatus":[false,true,false]})");
}

TEST_F(SaverTest, TwoRestartsWithoutChangesLeaveTheSameFile) {
    WriteSave(R"({"SavedObjectStatus":[false,true,false]})");
    MakeLevel();
    RestartEngine();
    MakeLevel();
    const std::string first = ReadSave();
    RestartEngine();
    MakeLevel();
    EXPECT_EQ(ReadSave(), first);
    EXPECT_EQ(first, R"({"SavedObjectStatus":[false,true,false]})");
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
}

}  // namespace
