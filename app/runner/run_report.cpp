/*
 * Renders the figures of a finished run in two forms: a JSON object for programs and aligned lines
 * of text for people. Both only read the struct, so it must be filled before either is called. The
 * small helpers pair the count arrays with the name arrays by index, which means the order of the
 * names decides which kind a number is credited to. The JSON keeps zero counts and whole lists,
 * while the text leaves out zeros and shortens the list of completed levels.
 */
#include "runner/run_report.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <numeric>

namespace Runner {
namespace {

// Both arrays share the size N, so a name list of another length than its counts does not compile.
template <std::size_t N>
nlohmann::ordered_json Counts(const std::array<long long, N>& counts, const std::array<const char*, N>& names) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < N; ++i) object[names[i]] = counts[i];
    return object;
}

// "Cotton 12, Wool 3", the kinds with a count only; "none" when all are 0.
template <std::size_t N>
std::string Listed(const std::array<long long, N>& counts, const std::array<const char*, N>& names) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i)
        if (counts[i] != 0)
            text += (text.empty() ? "" : ", ") + std::string(names[i]) + " " + std::to_string(counts[i]);
    return text.empty() ? "none" : text;
}

// The format must take exactly one double. A result longer than 63 characters is cut to fit the
// buffer, not written past it.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string RunReport::Json() const {
    // The ordered variant keeps keys in the order they are added; the plain json type would sort
    // them by name.
    nlohmann::ordered_json j;
    j["level"] = level;
    j["seed"] = seed;
    j["game_seconds"] = gameSeconds;
    j["frames"] = frames;
    j["physics_steps"] = physicsSteps;
    j["wall_seconds"] = wallSeconds;
    j["speed_ratio"] = speedRatio;
    j["harvested"] = Counts(harvested, kResourceNames);
    j["made"] = Counts(made, kClothNames);
    j["sold"] = Counts(sold, kClothNames);
    j["bills_collected"] = billsCollected;
    j["unlocked"] = unlocked;
    j["workers"] = Counts(workers, kWorkerNames);
    j["money_earned"] = moneyEarned;
    j["money_spent"] = moneySpent;
    j["balance"] = balance;
    j["state"] = state;
    j["tutorial_step"] = tutorialStep;
    j["levels_completed"] = completed.size();
    // Made an array up front so that a run without completions writes [] instead of null.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const Completion& c : completed) levels.push_back({{"level", c.level}, {"t", c.t}});
    j["completed"] = std::move(levels);
    j["errors"] = errors;
    j["warnings"] = warnings;
    j["violations"] = violations;
    // The map becomes an object with one key per pool name, sorted by name because std::map is.
    j["pools"] = poolPeaks;
    nlohmann::ordered_json seconds = nlohmann::ordered_json::array();
    for (const Second& s : timeline)
        seconds.push_back(
            {{"t", s.t}, {"balance", s.balance}, {"sold", s.sold}, {"earned", s.earned}, {"spent", s.spent}});
    j["timeline"] = std::move(seconds);
    // The 2 indents nested values by two spaces, and the newline ends the file as a text file.
    return j.dump(2) + "\n";
}

std::string RunReport::Summary() const {
    std::string text;
    text += "Threadworks: level " + level + ", seed " + std::to_string(seed) + "\n";
    text += "  game time    " + Format("%.1f s", gameSeconds) + " (" + std::to_string(frames) + " frames, " +
            std::to_string(physicsSteps) + " physics steps) in " + Format("%.2f s", wallSeconds) + ", speed ratio " +
            Format("%.1f", speedRatio) + "\n";
    text += "  harvested    " + Listed(harvested, kResourceNames) + "\n";
    text += "  made         " + Listed(made, kClothNames) + "\n";
    text += "  sold         " + Listed(sold, kClothNames) + "\n";
    text += "  money        earned " + Format("%.0f", moneyEarned) + ", spent " + Format("%.0f", moneySpent) + " (" +
            std::to_string(billsCollected) + " bills collected); balance " + Format("%.0f", balance) + ", from " +
            Format("%.0f", startBalance) + "\n";
    std::string names;
    for (const std::string& name : unlocked) names += (names.empty() ? "" : ", ") + name;
    text += "  unlocked     " + (names.empty() ? std::string("none") : names) + "\n";
    text += "  workers      " + Listed(workers, kWorkerNames) + "\n";
    std::string levels;
    constexpr std::size_t kListed = 5;  // the first few; the report file has them all
    // With 7 completions this lists five, then adds \", ...\", while the count printed before them
    // still says 7.
    for (std::size_t i = 0; i < std::min(completed.size(), kListed); ++i)
        levels += (levels.empty() ? "" : ", ") + completed[i].level + Format(" at %.1f s", completed[i].t);
    if (completed.size() > kListed) levels += ", ...";
    text += "  completed    " + std::to_string(completed.size()) + " level(s)" + (levels.empty() ? "" : ": " + levels) +
            "\n";
    text += "  tutorial     step " + std::to_string(tutorialStep) + "\n";
    text += "  state        " + state + "\n";
    text += "  log          " + std::to_string(warnings) + " warning(s), " + std::to_string(errors) + " error(s)\n";
    // The line appears only after a violation, so its absence does not tell whether the check was
    // switched on.
    if (violations > 0) text += "  check        " + std::to_string(violations) + " violation: " + violation + "\n";
    return text;
}

}  // namespace Runner
