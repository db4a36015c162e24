#include "io/ScenarioFile.h"

#include "core/FenlowDoc.h"
#include "core/Messages.h"
#include "core/ModelContext.h"
#include "forest/Species.h"
#include "forest/SpeciesList.h"
#include "io/ClosestName.h"
#include "io/RegularFile.h"
#include "io/RunSetup.h"
#include "io/ScenarioKeys.h"
#include "io/ScenarioTable.h"
#include "io/TomlShield.h"
#include "io/TomlText.h"
#include "stream/Reach.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qb {

namespace {

// Larger files are refused rather than read: a scenario of the largest
// basin is far smaller.
constexpr std::size_t kLargestScenarioFile = 16 * 1024 * 1024;

struct Problem {
    std::size_t line;  // 1-based; 0 when the problem has no line
    std::string text;
};

std::size_t LineOf(const toml::node& node) { return node.source().begin.line; }
std::size_t LineOf(const toml::key& key) { return key.source().begin.line; }

// What a value is, for messages: its text for a scalar, its kind otherwise.
std::string Describe(const toml::node& node) {
    if (const auto* s = node.as_string()) {
        std::string text = TomlComment(UnshieldToml(s->get()));
        if (text.size() > 40) text = text.substr(0, 40) + "...";
        return fmt::format("the text \"{}\"", text);
    }
    if (const auto* i = node.as_integer()) return fmt::format("the whole number {}", i->get());
    if (const auto* f = node.as_floating_point()) return fmt::format("the number {}", f->get());
    if (const auto* b = node.as_boolean()) return b->get() ? "true" : "false";
    if (node.is_array()) return "a list";
    if (node.is_table()) return "a table";
    return "a date or time";
}

bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

std::string Path(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : fmt::format("{}.{}", where, key);
}

// A table inside the one being read ("left" in a reach, "rma" in a bank).
struct Subtable {
    std::string_view key;
    std::function<void(const toml::node&, const std::string& path)> read;
};

class Reader {
public:
    Reader(CFenlowDoc& doc, RunSetup& run, ScenarioPart part = ScenarioPart::WholeFile)
        : m_Doc(doc), m_Settings{doc, run, BasinWide()}, m_Part(part) {}

    std::vector<Problem> problems;
    std::vector<std::function<void()>> assignments;
    std::vector<const void*> givenSettings;
    bool namesFlow = false;
    std::size_t flowLine = 0;

    void Read(const toml::table& root) {
        if (m_Part == ScenarioPart::WholeFile) ReadFormat(root);
        if (m_Part == ScenarioPart::Variant) RefuseSharedSettings(root);
        const Subtable tables[] = {
            {"run", [this](const toml::node& n, const std::string& p) { ReadSettingsTable(n, p, RunKeys(), m_Settings); }},
            {"results",
             [this](const toml::node& n, const std::string& p) { ReadSettingsTable(n, p, ResultsKeys(), m_Settings); }},
            {"environment", [this](const toml::node& n, const std::string& p) { ReadEnvironment(n, p); }},
            {"species", [this](const toml::node& n, const std::string&) { ReadSpecies(n); }},
        };
        // The reach blocks, read below in their order of application.
        constexpr std::string_view kReachBlocks[] = {"every_reach", "reaches", "reach"};
        for (auto&& [key, node] : root) {
            // format is read above; a run record's [record] table is for people.
            const std::string_view name = key.str();
            if (m_Part == ScenarioPart::WholeFile && (name == "format" || name == "record")) continue;
            // A variant's name and description are the experiment's.
            if (m_Part == ScenarioPart::Variant && (name == "name" || name == "description")) continue;
            if (m_Part == ScenarioPart::Variant && (name == "run" || name == "results")) continue;
            if (std::find(std::begin(kReachBlocks), std::end(kReachBlocks), name) != std::end(kReachBlocks)) continue;
            const auto table = std::find_if(std::begin(tables), std::end(tables),
                                            [name](const Subtable& t) { return t.key == name; });
            if (table != std::end(tables)) {
                table->read(node, std::string(key.str()));
                continue;
            }
            std::vector<std::string> known;
            if (m_Part == ScenarioPart::WholeFile) known = {"format", "record"};
            if (m_Part == ScenarioPart::Variant) known = {"name", "description"};
            for (const Subtable& t : tables) known.emplace_back(t.key);
            for (const std::string_view block : kReachBlocks) known.emplace_back(block);
            UnknownKey(key, "", known);
        }
        // Whatever their order in the file: the block for every reach first,
        // then the blocks for lists of reaches, then those for one reach, so
        // that the narrower block wins.
        if (const toml::node* every = root.get("every_reach")) ReadEveryReach(*every);
        if (const toml::node* lists = root.get("reaches")) ReadReachLists(*lists);
        if (const toml::node* single = root.get("reach")) ReadReaches(*single);
        if (m_TgiMean || m_TgiSd) {
            // As the Basin Environment dialog's OK: the growth-index variate's
            // mean and SD, with the given ones in their place, go to both the
            // variate and the document.
            const std::optional<float> mean = m_TgiMean;
            const std::optional<float> sd = m_TgiSd;
            CFenlowDoc& doc = m_Doc;
            assignments.emplace_back([mean, sd, &doc] {
                Normal& tgi = Random().TgiDraw;
                const float m = mean.value_or(static_cast<float>(tgi.Mean()));
                const float s = sd.value_or(static_cast<float>(tgi.StdDev()));
                tgi.SetMean(m);
                tgi.SetStdDev(s);
                doc.m_TgiMean = m;
                doc.m_TgiSd = s;
            });
        }
    }

    void Report(std::size_t line, std::string text) {
        problems.push_back({line == 0 ? unplacedLine : line, std::move(text)});
    }
    // The line given to problems of nodes made by the program (an
    // experiment's grid), which have none of their own.
    std::size_t unplacedLine = 0;

private:
    // What every variant of an experiment shares (the run, its results and
    // the flows) is the experiment's to set.
    void RefuseSharedSettings(const toml::table& root) {
        for (const char* shared : {"run", "results"})
            if (const toml::node* node = root.get(shared))
                Report(FirstLineIn(*node), fmt::format("a variant may not set [{}]: the run and results settings are "
                                                  "shared by every variant (the experiment's [run] and [results])",
                                                  shared));
        if (const toml::table* environment = root.get("environment") ? root.get("environment")->as_table() : nullptr)
            for (const char* flow : {"flow_type", "flow_file"})
                if (const toml::node* node = environment->get(flow))
                    Report(LineOf(*node), fmt::format("a variant may not set environment.{}: every variant runs on "
                                                      "the same flows (set it in the base scenario)",
                                                      flow));
    }

    // The line of a table's first key (a table made by a dotted header has
    // no line of its own), else of the node.
    static std::size_t FirstLineIn(const toml::node& node) {
        if (const toml::table* table = node.as_table(); table != nullptr && !table->empty())
            return LineOf(table->begin()->first);
        return LineOf(node);
    }

    void ReadFormat(const toml::table& root) {
        const toml::node* format = root.get("format");
        if (format == nullptr) {
            Report(1, fmt::format("format is missing: a scenario file starts with format = {}", kScenarioFormat));
        } else if (!format->is_integer()) {
            Report(LineOf(*format), fmt::format("format expects the whole number {}, got {}", kScenarioFormat,
                                                Describe(*format)));
        } else if (format->as_integer()->get() != kScenarioFormat) {
            Report(LineOf(*format), fmt::format("format = {} is not a format this program reads (it reads {})",
                                                format->as_integer()->get(), kScenarioFormat));
        }
    }

    void UnknownKey(const toml::key& key, const std::string& where, const std::vector<std::string>& known) {
        const std::string name = UnshieldToml(key.str());
        Report(LineOf(key), fmt::format("unknown key {}; did you mean {}?", TomlComment(Path(where, name)),
                                        ClosestName(name, known)));
    }

    const toml::table* TableOrReport(const toml::node& node, const std::string& path) {
        const toml::table* table = node.as_table();
        if (table == nullptr) Report(LineOf(node), fmt::format("{} must be a table, got {}", path, Describe(node)));
        return table;
    }

    // Reads the settings of one table; `skip` are keys read by the caller.
    template <class Target>
    void ReadTable(const toml::table& table, const std::string& where, std::span<const SettingKey<Target>> keys,
                   Target& target, std::span<const Subtable> subtables = {},
                   std::initializer_list<std::string_view> skip = {}) {
        for (auto&& [key, node] : table) {
            const std::string_view name = key.str();
            if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
            const auto sub = std::find_if(subtables.begin(), subtables.end(),
                                          [name](const Subtable& t) { return t.key == name; });
            if (sub != subtables.end()) {
                sub->read(node, Path(where, key.str()));
                continue;
            }
            const auto setting = std::find_if(keys.begin(), keys.end(),
                                              [name](const SettingKey<Target>& s) { return s.key == name; });
            if (setting == keys.end()) {
                std::vector<std::string> known;
                for (const SettingKey<Target>& s : keys) known.emplace_back(s.key);
                for (const Subtable& t : subtables) known.emplace_back(t.key);
                UnknownKey(key, where, known);
                continue;
            }
            ReadSetting(*setting, node, target, Path(where, key.str()));
        }
    }

    template <class Target>
    void ReadSettingsTable(const toml::node& node, const std::string& path, std::span<const SettingKey<Target>> keys,
                           Target& target, std::span<const Subtable> subtables = {}) {
        if (const toml::table* table = TableOrReport(node, path)) ReadTable(*table, path, keys, target, subtables);
    }

    void ReadEnvironment(const toml::node& node, const std::string& path) {
        if (const toml::table* table = node.as_table()) {
            for (const char* key : {"flow_type", "flow_file"}) {
                if (const toml::node* flow = table->get(key)) {
                    flowLine = namesFlow ? std::min(flowLine, LineOf(*flow)) : LineOf(*flow);
                    namesFlow = true;
                }
            }
        }
        ReadSettingsTable(node, path, EnvironmentKeys(), m_Settings);
    }

    void ReadSpecies(const toml::node& node) {
        const toml::table* table = TableOrReport(node, "species");
        if (table == nullptr) return;
        for (auto&& [key, value] : *table) {
            const std::string acronym = UnshieldToml(key.str());
            const std::string path = "species." + TomlComment(acronym);
            Species* species = FindSpeciesByAcronym(m_Doc.m_SpeciesList, acronym);
            if (species == nullptr) {
                std::vector<std::string> acronyms;
                for (const auto& s : m_Doc.m_SpeciesList) acronyms.push_back(s->Acronym);
                Report(LineOf(key), acronyms.empty()
                                        ? fmt::format("{}: no species is loaded", path)
                                        : fmt::format("{}: {} is not a loaded species; did you mean {}?", path,
                                                      TomlComment(acronym),
                                                      TomlComment(ClosestName(acronym, acronyms))));
                continue;
            }
            ReadSettingsTable(value, path, SpeciesKeys(), *species);
        }
    }

    void ReadReaches(const toml::node& node) {
        const toml::array* list = node.as_array();
        if (list == nullptr) {
            Report(LineOf(node), fmt::format("reach must be a list of [[reach]] tables, got {}", Describe(node)));
            return;
        }
        std::map<std::size_t, std::size_t> given;  // reach index -> line of its table
        for (const toml::node& element : *list) {
            const toml::table* table = element.as_table();
            if (table == nullptr) {
                Report(LineOf(element), fmt::format("reach must be a list of [[reach]] tables, got {}", Describe(element)));
                continue;
            }
            const std::optional<std::size_t> index = AddressedReach(*table);
            if (!index) continue;
            const std::string where = Address(*table, *index);
            const auto [earlier, first] = given.emplace(*index, LineOf(*table));
            if (!first) {
                Report(LineOf(*table), fmt::format("{} is given twice (also at line {})", where, earlier->second));
                continue;
            }
            ReadReachTable(*table, where, *m_Doc.m_Reaches[*index], {"name", "reach"});
        }
    }

    // The settings of a reach block (its keys, its banks and their regimes)
    // applied to one reach.
    void ReadReachTable(const toml::table& table, const std::string& where, Reach& reach,
                        std::initializer_list<std::string_view> skip) {
        const Subtable banks[] = {
            {"left", [this, &reach](const toml::node& n, const std::string& p) { ReadBank(n, p, reach.m_LeftForest); }},
            {"right", [this, &reach](const toml::node& n, const std::string& p) { ReadBank(n, p, reach.m_RightForest); }},
        };
        ReadTable(table, where, ReachKeys(), reach, banks, skip);
    }

    // A block read for many reaches is checked against each (a value out of
    // range is taken when it is the value in force, which is the reach's
    // own); its problems are the same for every reach, and once one reach
    // has raised any, the rest are not read.
    void ReadForReaches(const toml::table& table, const std::string& where, const std::vector<std::size_t>& reaches,
                        std::initializer_list<std::string_view> skip) {
        const std::size_t before = problems.size();
        for (const std::size_t index : reaches) {
            ReadReachTable(table, where, *m_Doc.m_Reaches[index], skip);
            if (problems.size() > before) return;
        }
    }

    // [every_reach]: the keys of a [[reach]] block, for every reach.
    void ReadEveryReach(const toml::node& node) {
        const toml::table* table = TableOrReport(node, "every_reach");
        if (table == nullptr) return;
        for (const char* key : {"name", "reach", "names"})
            if (const toml::node* named = table->get(key))
                Report(LineOf(*named), fmt::format("every_reach applies to every reach and takes no {}; a [[reaches]] "
                                                   "block with names = [...] applies to a list of reaches",
                                                   key));
        std::vector<std::size_t> all(m_Doc.m_Reaches.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
        ReadForReaches(*table, "every_reach", all, {"name", "reach", "names"});
    }

    // The settings a block gives, as paths below the block ("length",
    // "left.rma.width"), with the line of each.
    static void SettingPaths(const toml::table& table, const std::string& where,
                             std::map<std::string, std::size_t>& paths) {
        for (auto&& [key, node] : table) {
            const std::string path = where.empty() ? std::string(key.str()) : where + "." + std::string(key.str());
            if (where.empty() && key.str() == "names") continue;
            if (const toml::table* inner = node.as_table())
                SettingPaths(*inner, path, paths);
            else
                paths.emplace(path, LineOf(key));
        }
    }

    // [[reaches]]: the keys of a [[reach]] block for the reaches a list
    // names. Two such blocks may not both set one key of one reach.
    void ReadReachLists(const toml::node& node) {
        const toml::array* list = node.as_array();
        if (list == nullptr) {
            Report(LineOf(node), fmt::format("reaches must be a list of [[reaches]] tables, got {}", Describe(node)));
            return;
        }
        struct Block {
            std::size_t line;
            std::map<std::string, std::size_t> paths;
        };
        std::vector<Block> blocks;
        std::unordered_map<std::size_t, std::vector<std::size_t>> blocksOfReach;  // reach -> earlier blocks naming it
        for (const toml::node& element : *list) {
            const toml::table* table = element.as_table();
            if (table == nullptr) {
                Report(LineOf(element),
                       fmt::format("reaches must be a list of [[reaches]] tables, got {}", Describe(element)));
                continue;
            }
            for (const char* key : {"name", "reach"})
                if (const toml::node* named = table->get(key))
                    Report(LineOf(*named), fmt::format("a [[reaches]] block names its reaches in names = [...], not by "
                                                       "{}; a [[reach]] block is for one reach",
                                                       key));
            const std::optional<std::vector<std::size_t>> reaches = ListedReaches(*table);
            if (!reaches) continue;
            Block block{LineOf(*table), {}};
            SettingPaths(*table, "", block.paths);
            const std::size_t self = blocks.size();
            bool clash = false;
            for (const std::size_t index : *reaches) {
                std::vector<std::size_t>& earlier = blocksOfReach[index];
                for (const std::size_t other : earlier) {
                    for (const auto& [path, line] : block.paths) {
                        if (!blocks[other].paths.contains(path)) continue;
                        Report(line, fmt::format("reaches: {} of reach \"{}\" is also set by the [[reaches]] block at "
                                                 "line {}; set it in one of them (a [[reach]] block may override both)",
                                                 TomlComment(path), TomlComment(m_Doc.m_Reaches[index]->m_Name),
                                                 blocks[other].line));
                        clash = true;
                        break;
                    }
                    if (clash) break;
                }
                earlier.push_back(self);
                if (clash) break;
            }
            blocks.push_back(std::move(block));
            if (!clash) ReadForReaches(*table, "reaches", *reaches, {"names"});
        }
    }

    // The reaches a [[reaches]] block's names give, or nothing after
    // reporting why (no list, a name that is no reach or is held twice, a
    // name listed twice).
    std::optional<std::vector<std::size_t>> ListedReaches(const toml::table& table) {
        const toml::node* names = table.get("names");
        if (names == nullptr) {
            Report(LineOf(table), "a [[reaches]] block must list its reaches: names = [\"...\", ...]");
            return std::nullopt;
        }
        const toml::array* list = names->as_array();
        if (list == nullptr) {
            Report(LineOf(*names), fmt::format("names expects a list of reach names, got {}", Describe(*names)));
            return std::nullopt;
        }
        std::vector<std::size_t> reaches;
        std::unordered_map<std::size_t, std::size_t> seen;  // reach -> position in the list
        bool ok = true;
        for (std::size_t k = 0; k < list->size(); ++k) {
            const toml::node& element = *list->get(k);
            const auto* text = element.as_string();
            if (text == nullptr) {
                Report(LineOf(element), fmt::format("names expects reach names in quotes, got {}", Describe(element)));
                ok = false;
                continue;
            }
            const std::optional<std::size_t> index = ReachNamed(UnshieldToml(text->get()), LineOf(element));
            if (!index) {
                ok = false;
                continue;
            }
            const auto [earlier, first] = seen.emplace(*index, k);
            if (!first) {
                Report(LineOf(element), fmt::format("reach \"{}\" is listed twice in names",
                                                    TomlComment(m_Doc.m_Reaches[*index]->m_Name)));
                ok = false;
                continue;
            }
            reaches.push_back(*index);
        }
        if (!ok) return std::nullopt;
        return reaches;
    }

    void ReadBank(const toml::node& node, const std::string& path, RiparianForest& forest) {
        const Subtable regimes[] = {
            {"rma", [this, &forest](const toml::node& n, const std::string& p) { ReadSettingsTable(n, p, RmaKeys(), forest); }},
            {"rip", [this, &forest](const toml::node& n, const std::string& p) { ReadSettingsTable(n, p, RipKeys(), forest); }},
        };
        ReadSettingsTable(node, path, BankKeys(), forest, regimes);
    }

    // The index in m_Reaches of the reach a [[reach]] table names, or nothing
    // after reporting why it names none.
    std::optional<std::size_t> AddressedReach(const toml::table& table) {
        const toml::node* name = table.get("name");
        const toml::node* position = table.get("reach");
        const std::size_t count = m_Doc.m_Reaches.size();
        if (name != nullptr && position != nullptr) {
            Report(LineOf(*position), "a [[reach]] table gives both name and reach; give one of them");
            return std::nullopt;
        }
        if (position != nullptr) {
            const auto* number = position->as_integer();
            if (number == nullptr || number->get() < 1 || static_cast<std::size_t>(number->get()) > count) {
                Report(LineOf(*position), fmt::format("reach = {} is not a reach of the basin file (1..{})",
                                                      number ? fmt::format("{}", number->get()) : Describe(*position),
                                                      count));
                return std::nullopt;
            }
            return static_cast<std::size_t>(number->get()) - 1;
        }
        if (name == nullptr) {
            Report(LineOf(table),
                   "a [[reach]] table must name its reach: name = \"...\", or reach = N (its position in the basin file)");
            return std::nullopt;
        }
        const auto* text = name->as_string();
        if (text == nullptr) {
            Report(LineOf(*name), fmt::format("reach name expects text in quotes, got {}", Describe(*name)));
            return std::nullopt;
        }
        return ReachNamed(UnshieldToml(text->get()), LineOf(*name));
    }

    // The reach of a name, looked up in the index of the basin's names, or
    // nothing after reporting why it gives none (no reach of that name, or
    // two).
    std::optional<std::size_t> ReachNamed(const std::string& wanted, std::size_t line) {
        const ReachIndex& index = Index();
        const auto found = index.byName.find(wanted);
        const std::string shown = TomlComment(wanted);
        if (found == index.byName.end()) {
            if (m_Doc.m_Reaches.empty()) {
                Report(line, fmt::format("reach \"{}\" is not in the basin: it has no reaches", shown));
                return std::nullopt;
            }
            Report(line, fmt::format("reach \"{}\" is not in the basin; did you mean \"{}\"?", shown,
                                     TomlComment(ClosestName(wanted, AllNames()))));
            return std::nullopt;
        }
        const std::vector<std::size_t>& holders = found->second;
        if (holders.size() > 1) {
            std::string positions;
            for (const std::size_t i : holders) positions += fmt::format("{}{}", positions.empty() ? "" : ", ", i + 1);
            Report(line, fmt::format("reach name \"{}\" is held by reaches {} of the basin file; name the "
                                     "reach by its position instead (reach = {})",
                                     shown, positions, holders.front() + 1));
            return std::nullopt;
        }
        return holders.front();
    }

    // Every reach name of the basin to its positions, made once: looking a
    // name up must not walk the basin.
    struct ReachIndex {
        std::unordered_map<std::string_view, std::vector<std::size_t>> byName;
    };
    const ReachIndex& Index() {
        if (!m_Index) {
            m_Index.emplace();
            m_Index->byName.reserve(m_Doc.m_Reaches.size());
            for (std::size_t i = 0; i < m_Doc.m_Reaches.size(); ++i)
                m_Index->byName[m_Doc.m_Reaches[i]->m_Name].push_back(i);
        }
        return *m_Index;
    }
    const std::vector<std::string>& AllNames() {
        if (m_Names.empty())
            for (const auto& reach : m_Doc.m_Reaches) m_Names.push_back(reach->m_Name);
        return m_Names;
    }

    std::string Address(const toml::table& table, std::size_t index) const {
        if (table.contains("reach")) return fmt::format("reach[{}]", index + 1);
        return fmt::format("reach[{}]", TomlComment(m_Doc.m_Reaches[index]->m_Name));
    }

    // --- one value ---

    template <class Target>
    void ReadSetting(const SettingKey<Target>& setting, const toml::node& node, Target& target, const std::string& path) {
        const SettingRef ref = setting.locate(target);
        std::visit(
            [&](auto* field) {
                using Field = std::remove_pointer_t<decltype(field)>;
                std::optional<Field> value = ReadField(setting.kind, setting.lo, setting.hi, node, path, *field);
                if (!value) return;
                givenSettings.push_back(field);
                Assign(setting, target, field, std::move(*value));
            },
            ref);
    }

    template <class Target, class Field>
    void Assign(const SettingKey<Target>& setting, Target& target, Field* field, Field value) {
        if constexpr (std::is_same_v<Field, float>) {
            if (setting.effect == SettingEffect::GrowthIndexMean) {
                m_TgiMean = value;
                return;
            }
            if (setting.effect == SettingEffect::GrowthIndexSd) {
                m_TgiSd = value;
                return;
            }
        }
        if constexpr (std::is_same_v<Target, Species> && std::is_same_v<Field, int>) {
            if (setting.effect == SettingEffect::UpdateSurvival) {
                // As the Species Parameters dialog: a changed maximum age
                // recomputes the annual survival.
                Species* species = &target;
                assignments.emplace_back([species, value] {
                    if (species->AgeMax == value) return;
                    species->AgeMax = value;
                    species->UpdateSurvival();
                });
                return;
            }
        }
        if constexpr (std::is_same_v<Target, RiparianForest> && std::is_same_v<Field, std::array<std::string, kSubZones>>) {
            if (setting.effect == SettingEffect::StartForested) {
                // As choosing a plot file in the Initial Conditions dialog: a
                // sub-zone that names a file starts forested, one that names
                // none does not. The dialog ticks the switch for the three
                // nearer sub-zones only.
                RiparianForest* forest = &target;
                assignments.emplace_back([forest, value] {
                    forest->m_InitialForestFiles = value;
                    for (std::size_t k = 0; k < kStartForestedSubZones; ++k)
                        forest->m_StartForested[k] = value[k].empty() ? 0 : 1;
                });
                return;
            }
        }
        assignments.emplace_back([field, value] { *field = value; });
    }

    std::optional<int> ReadField(SettingKind kind, double lo, double hi, const toml::node& node,
                                 const std::string& path, int inForce) {
        if (kind == SettingKind::Switch) {
            if (const auto* b = node.as_boolean()) return b->get() ? 1 : 0;
            Report(LineOf(node), fmt::format("{} expects true or false, got {}", path, Describe(node)));
            return std::nullopt;
        }
        const auto* i = node.as_integer();
        if (i == nullptr) {
            Report(LineOf(node), fmt::format("{} expects a whole number in {}, got {}", path,
                                             RangeText(kind, lo, hi), Describe(node)));
            return std::nullopt;
        }
        const std::int64_t value = i->get();
        if (value == inForce || (static_cast<double>(value) >= lo && static_cast<double>(value) <= hi))
            return static_cast<int>(value);
        Report(LineOf(node), fmt::format("{} = {} is outside {}", path, value, RangeText(kind, lo, hi)));
        return std::nullopt;
    }

    std::optional<float> ReadField(SettingKind kind, double lo, double hi, const toml::node& node,
                                   const std::string& path, float inForce) {
        double number = 0.0;
        if (const auto* f = node.as_floating_point())
            number = f->get();
        else if (const auto* i = node.as_integer())
            number = static_cast<double>(i->get());
        else {
            Report(LineOf(node), fmt::format("{} expects a number in {}, got {}", path, RangeText(kind, lo, hi),
                                             Describe(node)));
            return std::nullopt;
        }
        // A finite number beyond the float range cannot be stored (and so is
        // out of every range).
        const bool storable = !std::isfinite(number) || std::fabs(number) <= static_cast<double>(FLT_MAX);
        const float value = storable ? static_cast<float>(number) : 0.0f;
        if (storable && (SameFloat(value, inForce) ||
                         (static_cast<double>(value) >= lo && static_cast<double>(value) <= hi)))
            return value;
        Report(LineOf(node), fmt::format("{} = {} is outside {}", path, number, RangeText(kind, lo, hi)));
        return std::nullopt;
    }

    std::optional<std::string> ReadField(SettingKind, double, double, const toml::node& node, const std::string& path,
                                         const std::string&) {
        if (const auto* s = node.as_string()) return UnshieldToml(s->get());
        Report(LineOf(node), fmt::format("{} expects text in quotes, got {}", path, Describe(node)));
        return std::nullopt;
    }

    template <class T>
    std::optional<std::array<T, kSubZones>> ReadField(SettingKind kind, double lo, double hi, const toml::node& node,
                                                      const std::string& path, const std::array<T, kSubZones>& inForce) {
        const toml::array* list = node.as_array();
        if (list == nullptr || list->size() != kSubZones) {
            Report(LineOf(node), fmt::format("{} expects a list of {} values, one per sub-zone (0-25, 25-50, 50-75, "
                                             "75-100 m from the bank), got {}",
                                             path, kSubZones,
                                             list ? fmt::format("{} values", list->size()) : Describe(node)));
            return std::nullopt;
        }
        std::array<T, kSubZones> values = inForce;
        bool ok = true;
        for (std::size_t k = 0; k < values.size(); ++k) {
            std::optional<T> value =
                ReadField(kind, lo, hi, *list->get(k), fmt::format("{} (sub-zone {})", path, k + 1), inForce[k]);
            if (value)
                values[k] = std::move(*value);
            else
                ok = false;
        }
        if (!ok) return std::nullopt;
        return values;
    }

    CFenlowDoc& m_Doc;
    DocumentSettings m_Settings;
    ScenarioPart m_Part;
    std::optional<float> m_TgiMean;  // environment.tgi_mean, when given
    std::optional<float> m_TgiSd;    // environment.tgi_sd, when given
    std::optional<ReachIndex> m_Index;
    std::vector<std::string> m_Names;  // for suggestions, made when first needed
};

// The problems in line order, each once (a block read for many reaches
// raises the same problem for each).
std::vector<Problem> DistinctProblems(std::vector<Problem> problems) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    std::vector<Problem> distinct;
    for (Problem& problem : problems) {
        // Sorted by line: only the problems of the same line can be equal.
        bool seen = false;
        for (auto p = distinct.rbegin(); p != distinct.rend() && p->line == problem.line && !seen; ++p)
            seen = p->text == problem.text;
        if (!seen) distinct.push_back(std::move(problem));
    }
    return distinct;
}

void ShowProblems(const std::string& name, std::vector<Problem> problems) {
    problems = DistinctProblems(std::move(problems));
    for (const Problem& problem : problems) {
        if (problem.line > 0)
            ShowError(fmt::format("{}:{}: {}", name, problem.line, problem.text), "Scenario Error");
        else
            ShowError(fmt::format("{}: {}", name, problem.text), "Scenario Error");
    }
}

// The line of the first NUL byte of the text, or 0 when there is none.
std::size_t LineOfFirstNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return 0;
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n')) + 1;
}

// The outcome of a file that could not be read.
ScenarioOutcome Refused() {
    ScenarioOutcome outcome;
    outcome.problems = 1;
    return outcome;
}

}  // namespace

ScenarioOutcome ReadScenarioText(std::string_view text, const std::string& name, CFenlowDoc& doc, RunSetup& run) {
    ScenarioOutcome outcome;
    if (const std::size_t line = LineOfFirstNul(text)) {
        ShowProblems(name, {{line, "this is not a scenario file: it holds binary data (a NUL byte), not TOML text"}});
        outcome.problems = 1;
        return outcome;
    }
    std::size_t line = 0;
    const std::optional<std::string> shielded = ShieldToml(text, line);
    if (!shielded) {
        ShowProblems(name, {{line, "holds a private-use character of plane 15 (U+F00A1..U+F0499 or "
                                   "U+FFB26..U+FFEFE), which this reader cannot take"}});
        outcome.problems = 1;
        return outcome;
    }
    toml::parse_result parsed = toml::parse(std::string_view(*shielded), std::string_view(name));
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        ShowProblems(name, {{error.source().begin.line,
                             fmt::format("not valid TOML: {}", TomlComment(UnshieldToml(error.description())))}});
        outcome.problems = 1;
        return outcome;
    }
    return ApplyScenarioTable(parsed.table(), name, doc, run, ScenarioPart::WholeFile);
}

ScenarioOutcome ApplyScenarioTable(const toml::table& table, const std::string& name, CFenlowDoc& doc, RunSetup& run,
                                   ScenarioPart part, std::size_t unplacedLine) {
    ScenarioOutcome outcome;
    Reader reader(doc, run, part);
    reader.unplacedLine = unplacedLine;
    reader.Read(table);
    outcome.namesFlow = reader.namesFlow;
    outcome.flowLine = reader.flowLine;
    reader.problems = DistinctProblems(std::move(reader.problems));
    outcome.problems = static_cast<int>(reader.problems.size());
    if (!reader.problems.empty()) {
        ShowProblems(name, std::move(reader.problems));
        return outcome;
    }
    for (const auto& assign : reader.assignments) assign();
    // A scenario in per-iteration streams that names no generator was made
    // before Philox (a run record, a written scenario): it keeps the streams
    // it was made with, so that it gives the numbers it recorded. (A part of
    // an experiment changes the generator only when it names one.)
    const toml::node_view<const toml::node> runTable = std::as_const(table)["run"];
    if (part == ScenarioPart::WholeFile && !runTable["stream_generator"])
        run.streamGenerator =
            runTable["per_iteration_streams"].value_or(false) ? kMixedSeedStreams : kPhiloxStreams;
    outcome.applied = true;
    outcome.given = std::move(reader.givenSettings);
    return outcome;
}

ScenarioOutcome ReadScenarioFile(const std::string& path, CFenlowDoc& doc, RunSetup& run) {
    const std::optional<std::string> text =
        ReadSettingsFile(path, kLargestScenarioFile, {"scenario", "a scenario file", "Scenario Error"});
    if (!text) return Refused();
    return ReadScenarioText(*text, path, doc, run);
}

}  // namespace qb
