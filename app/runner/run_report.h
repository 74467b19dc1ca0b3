#pragma once
// What a run did: the figures of the summary and of the --report file. Everything but the wall
// time and the speed follows from the seed and the starting data folder.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Runner {

struct RunReport {
    std::string level;  // the scene played at the end
    std::uint32_t seed = 0;
    double gameSeconds = 0;
    long long frames = 0;
    long long physicsSteps = 0;
    double wallSeconds = 0;
    double speedRatio = 0;                 // game seconds per wall second
    std::array<long long, 3> harvested{};  // by ResourceType
    std::array<long long, 4> made{};       // by Clothing::ClothType
    std::array<long long, 4> sold{};
    long long billsCollected = 0;
    std::vector<std::string> unlocked;   // objects switched on by purchases, in order
    std::array<long long, 3> workers{};  // hired during the run, by ResourceType of their field
    double moneyEarned = 0;
    double moneySpent = 0;
    double startBalance = 0;  // when play began
    double balance = 0;
    std::string state;     // the game state's name, or "none"
    int tutorialStep = 0;  // the furthest step the tutorial reached (a level left forgets it)
    struct Completion {
        std::string level;
        double t;  // game seconds since the run began
    };
    std::vector<Completion> completed;  // each level-complete screen reached, in order
    int errors = 0;
    int warnings = 0;
    int violations = 0;
    std::string violation;  // the first, when there is one
    struct Second {
        int t;
        double balance;
        long long sold;  // every kind, since the start
        double earned;   // money credited since the start
        double spent;    // money paid since the start
    };
    std::vector<Second> timeline;
    // Per pool name, the most copies its pool made during one scene (pre-spawned, and made when it
    // had nothing to give): what a level's pre-spawned pools must hold for play never to make one.
    std::map<std::string, int> poolPeaks;

    // The report file's text: one JSON object.
    std::string Json() const;
    // A few lines for people.
    std::string Summary() const;
};

// The names the game gives the kinds, as the report writes them.
inline constexpr std::array<const char*, 3> kResourceNames = {"Cotton", "Wool", "Iron"};
inline constexpr std::array<const char*, 4> kClothNames = {"Tshirt", "Robes", "Pullover", "Jacket"};
inline constexpr std::array<const char*, 3> kWorkerNames = {"CottonWorker", "SheepWorker", "IronWorker"};

}  // namespace Runner
