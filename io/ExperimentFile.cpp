#include "io/ExperimentFile.h"

#include "core/Messages.h"
#include "core/StreamSeeds.h"
#include "io/ClosestName.h"
#include "io/FileDigest.h"
#include "io/RegularFile.h"
#include "io/TomlShield.h"
#include "io/TomlText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

namespace qb {

namespace {

constexpr std::size_t kLargestExperimentFile = 1024 * 1024;

struct Problem {
    std::size_t line;
    std::string text;
};

std::size_t LineOf(const toml::node& node) { return node.source().begin.line; }
std::size_t LineOf(const toml::key& key) { return key.source().begin.line; }

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A value as TOML writes it, for the list of what a variant changes.
std::string ValueText(const toml::node& node) {
    std::ostringstream out;
    node.visit([&out](const auto& value) { out << value; });
    return TomlComment(UnshieldToml(out.str()));
}

// A grid value as part of a variant's name: its text, a number in its
// shortest form.
std::string NamePart(const toml::node& node) {
    if (const auto* s = node.as_string()) return UnshieldToml(s->get());
    if (const auto* i = node.as_integer()) return fmt::format("{}", i->get());
    if (const auto* f = node.as_floating_point()) return fmt::format("{}", f->get());
    if (const auto* b = node.as_boolean()) return b->get() ? "true" : "false";
    return "value";
}

// Every setting of a variant's tables as "path = value" lines.
void ListChanges(const toml::table& table, const std::string& where, std::vector<std::string>& out) {
    for (auto&& [key, node] : table) {
        const std::string name = UnshieldToml(key.str());
        if (where.empty() && (name == "name" || name == "description")) continue;
        const std::string path = where.empty() ? name : where + "." + name;
        if (const toml::table* inner = node.as_table()) {
            ListChanges(*inner, path, out);
            continue;
        }
        const toml::array* list = node.as_array();
        if (list != nullptr && !list->empty() && list->is_array_of_tables()) {
            // [[reach]] and [[reaches]] blocks: each under the reaches it names.
            for (const toml::node& element : *list) {
                const toml::table& block = *element.as_table();
                std::string which;
                if (const toml::node* names = block.get("names"))
                    which = ValueText(*names);
                else if (const toml::node* one = block.get("name"))
                    which = ValueText(*one);
                else if (const toml::node* position = block.get("reach"))
                    which = ValueText(*position);
                toml::table rest = block;
                for (const char* k : {"names", "name", "reach"}) rest.erase(k);
                ListChanges(rest, fmt::format("{}[{}]", path, which), out);
            }
            continue;
        }
        out.push_back(fmt::format("{} = {}", TomlComment(path), ValueText(node)));
    }
}

class Reader {
public:
    explicit Reader(const std::string& path) : m_Path(path) {}

    std::vector<Problem> problems;

    void Report(std::size_t line, std::string text) { problems.push_back({line, std::move(text)}); }

    std::optional<Experiment> Read(const std::shared_ptr<const toml::table>& owner) {
        m_Root = owner;
        const toml::table& root = *owner;
        Experiment experiment;
        experiment.path = m_Path;
        experiment.name = std::filesystem::path(m_Path).stem().string();
        ReadFormat(root);
        const std::vector<std::string> known{"format", "name",    "scenario", "baseline", "run",
                                             "results", "summary", "variant",  "grid"};
        for (auto&& [key, node] : root) {
            const std::string name = UnshieldToml(key.str());
            if (std::find(known.begin(), known.end(), name) == known.end())
                Report(LineOf(key), fmt::format("unknown key {}; did you mean {}?", TomlComment(name),
                                                ClosestName(name, known)));
        }
        if (const toml::node* name = root.get("name")) {
            if (const auto* text = Text(*name, "name")) {
                experiment.name = UnshieldToml(*text);
                if (const std::string why = VariantNameProblem(experiment.name); !why.empty())
                    Report(LineOf(*name), fmt::format("name \"{}\" cannot name the experiment's folder: {}",
                                                      TomlComment(experiment.name), why));
            }
        } else if (const std::string why = VariantNameProblem(experiment.name); !why.empty()) {
            Report(1, fmt::format("the file's name \"{}\" cannot name the experiment's folder ({}): give name = "
                                  "\"...\"",
                                  TomlComment(experiment.name), why));
        }
        if (const toml::node* scenario = root.get("scenario")) {
            if (const auto* text = Text(*scenario, "scenario")) {
                experiment.scenario = UnshieldToml(*text);
                experiment.scenarioLine = LineOf(*scenario);
                if (experiment.scenario.empty()) Report(LineOf(*scenario), "scenario is empty: name a scenario file, "
                                                                           "or leave the key out");
            }
        }
        ReadShared(root, experiment);
        ReadVariants(root, experiment);
        if (!problems.empty()) return std::nullopt;
        return experiment;
    }

private:
    const std::string* Text(const toml::node& node, const std::string& path) {
        if (const auto* s = node.as_string()) return &s->get();
        Report(LineOf(node), fmt::format("{} expects text in quotes", path));
        return nullptr;
    }

    void ReadFormat(const toml::table& root) {
        const toml::node* format = root.get("format");
        if (format == nullptr)
            Report(1, fmt::format("format is missing: an experiment file starts with format = {}", kExperimentFormat));
        else if (!format->is_integer() || format->as_integer()->get() != kExperimentFormat)
            Report(LineOf(*format), fmt::format("format must be {}, the format this program reads", kExperimentFormat));
    }

    std::optional<int> Whole(const toml::node& node, const std::string& path, long long lo, long long hi) {
        const auto* i = node.as_integer();
        if (i == nullptr || i->get() < lo || i->get() > hi) {
            Report(LineOf(node), fmt::format("{} expects a whole number in {}..{}", path, lo, hi));
            return std::nullopt;
        }
        return static_cast<int>(i->get());
    }

    // A table of known keys, each read by its function.
    void ReadKeys(const toml::node& node, const std::string& path,
                  const std::vector<std::pair<std::string, std::function<void(const toml::node&)>>>& keys,
                  const std::string& whyNot = "") {
        const toml::table* table = node.as_table();
        if (table == nullptr) {
            Report(LineOf(node), fmt::format("{} must be a table", path));
            return;
        }
        std::vector<std::string> names;
        for (const auto& k : keys) names.push_back(k.first);
        for (auto&& [key, value] : *table) {
            const std::string name = UnshieldToml(key.str());
            const auto found = std::find_if(keys.begin(), keys.end(), [&name](const auto& k) { return k.first == name; });
            if (found != keys.end()) {
                found->second(value);
                continue;
            }
            Report(LineOf(key), fmt::format("unknown key {}.{}{}; did you mean {}?", path, TomlComment(name), whyNot,
                                            ClosestName(name, names)));
        }
    }

    void ReadShared(const toml::table& root, Experiment& e) {
        if (const toml::node* run = root.get("run"))
            ReadKeys(*run, "run",
                     {{"years", [&](const toml::node& n) { e.years = Whole(n, "run.years", 1, 10000); }},
                      {"iterations", [&](const toml::node& n) { e.iterations = Whole(n, "run.iterations", 1, 1000); }},
                      {"seed",
                       [&](const toml::node& n) { e.seed = Whole(n, "run.seed", kLeastStreamSeed, kGreatestStreamSeed); }}},
                     " (an experiment is always a Monte Carlo run in per-iteration streams)");
        if (const toml::node* results = root.get("results"))
            ReadKeys(*results, "results",
                     {{"print_interval",
                       [&](const toml::node& n) { e.printInterval = Whole(n, "results.print_interval", 1, 1000); }}});
        if (const toml::node* summary = root.get("summary"))
            ReadKeys(*summary, "summary", {{"window", [&](const toml::node& n) { ReadWindow(n, e); }}});
    }

    void ReadWindow(const toml::node& node, Experiment& e) {
        const toml::array* list = node.as_array();
        e.windowLine = LineOf(node);
        if (list == nullptr || list->size() != 2 || !list->get(0)->is_integer() || !list->get(1)->is_integer()) {
            Report(LineOf(node), "summary.window expects [first year, last year]");
            return;
        }
        const auto first = list->get(0)->as_integer()->get();
        const auto last = list->get(1)->as_integer()->get();
        if (first < 0 || last < first || last > 10000) {
            Report(LineOf(node), "summary.window expects two years with 0 <= first <= last <= 10000");
            return;
        }
        e.windowFirst = static_cast<int>(first);
        e.windowLast = static_cast<int>(last);
    }

    // A variant's name: given, safe for a folder.
    bool NameOk(const std::string& name, std::size_t line) {
        const std::string why = VariantNameProblem(name);
        if (why.empty()) return true;
        Report(line, fmt::format("variant name \"{}\" cannot name a folder: {}", TomlComment(name), why));
        return false;
    }

    void ReadVariants(const toml::table& root, Experiment& e) {
        std::vector<ExperimentVariant> variants;
        if (const toml::node* node = root.get("variant")) {
            const toml::array* list = node->as_array();
            if (list == nullptr || !list->is_array_of_tables()) {
                Report(LineOf(*node), "variant must be a list of [[variant]] tables");
            } else {
                for (const toml::node& element : *list) {
                    const toml::table& table = *element.as_table();
                    ExperimentVariant variant;
                    variant.line = LineOf(table);
                    const toml::node* name = table.get("name");
                    if (name == nullptr) {
                        Report(LineOf(table), "a [[variant]] must have a name = \"...\"");
                        continue;
                    }
                    const std::string* text = Text(*name, "variant name");
                    if (text == nullptr) continue;
                    variant.name = UnshieldToml(*text);
                    variant.line = LineOf(*name);
                    if (!NameOk(variant.name, variant.line)) continue;
                    if (const toml::node* description = table.get("description"))
                        if (const std::string* d = Text(*description, "variant description"))
                            variant.description = UnshieldToml(*d);
                    variant.owner = m_Root;
                    variant.settings = &table;
                    ListChanges(table, "", variant.changes);
                    variants.push_back(std::move(variant));
                }
            }
        }
        if (const toml::node* grid = root.get("grid")) ReadGrid(*grid, variants);
        if (!problems.empty()) return;

        if (variants.size() > static_cast<std::size_t>(kMostVariants)) {
            Report(variants[kMostVariants].line, fmt::format("{} variants: an experiment holds at most {}",
                                                             variants.size(), kMostVariants));
            return;
        }
        if (variants.size() < 2) {
            Report(1, "an experiment compares at least two variants: a baseline and one other ([[variant]] or [grid])");
            return;
        }
        // Distinct without regard to case: the folders must be on every file system.
        for (std::size_t i = 0; i < variants.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (Lower(variants[i].name) == Lower(variants[j].name)) {
                    Report(variants[i].line, fmt::format("variant name \"{}\" is also the name of the variant at line "
                                                         "{} (names must differ, whatever the case)",
                                                         TomlComment(variants[i].name), variants[j].line));
                    break;
                }
        std::size_t baseline = 0;
        if (const toml::node* node = root.get("baseline")) {
            if (const std::string* text = Text(*node, "baseline")) {
                const std::string wanted = UnshieldToml(*text);
                const auto found = std::find_if(variants.begin(), variants.end(),
                                                [&wanted](const ExperimentVariant& v) { return v.name == wanted; });
                if (found == variants.end()) {
                    std::vector<std::string> names;
                    for (const auto& v : variants) names.push_back(v.name);
                    Report(LineOf(*node), fmt::format("baseline \"{}\" is not a variant; did you mean \"{}\"?",
                                                      TomlComment(wanted), TomlComment(ClosestName(wanted, names))));
                    return;
                }
                baseline = static_cast<std::size_t>(found - variants.begin());
            }
        }
        e.variants.push_back(std::move(variants[baseline]));
        for (std::size_t i = 0; i < variants.size(); ++i)
            if (i != baseline) e.variants.push_back(std::move(variants[i]));
    }

    // [grid]: one or two scenario keys (dotted, quoted or as tables), each a
    // list of values; a variant for every combination, named by its values.
    void ReadGrid(const toml::node& node, std::vector<ExperimentVariant>& variants) {
        const toml::table* grid = node.as_table();
        if (grid == nullptr) {
            Report(LineOf(node), "grid must be a table of scenario keys, each a list of values");
            return;
        }
        struct Axis {
            std::vector<std::string> path;
            std::size_t line;
            const toml::array* values;
        };
        std::vector<Axis> axes;
        std::function<void(const toml::table&, std::vector<std::string>)> walk = [&](const toml::table& table,
                                                                                      std::vector<std::string> at) {
            for (auto&& [key, value] : table) {
                std::vector<std::string> path = at;
                // A quoted dotted key ("every_reach.left.rma.width") is split as a dotted key would be.
                std::string part = std::string(key.str());
                std::size_t from = 0;
                for (std::size_t dot = part.find('.'); dot != std::string::npos; dot = part.find('.', from)) {
                    path.push_back(part.substr(from, dot - from));
                    from = dot + 1;
                }
                path.push_back(part.substr(from));
                if (const toml::table* inner = value.as_table()) {
                    walk(*inner, path);
                } else if (const toml::array* list = value.as_array()) {
                    axes.push_back({path, LineOf(key), list});
                } else {
                    Report(LineOf(value), "a grid key takes a list of values, one per variant");
                }
            }
        };
        walk(*grid, {});
        if (axes.empty()) {
            Report(LineOf(node), "grid holds no key: give one or two scenario keys, each a list of values");
            return;
        }
        if (axes.size() > 2) {
            Report(axes[2].line, "a grid is over one or two keys");
            return;
        }
        std::size_t product = 1;
        for (const Axis& axis : axes) {
            const std::string& top = axis.path.front();
            if (top != "environment" && top != "species" && top != "every_reach") {
                Report(axis.line, fmt::format("grid key {}: a grid key starts with environment., species.ACRONYM. or "
                                              "every_reach.; did you mean {}?",
                                              TomlComment(UnshieldToml(fmt::format("{}", fmt::join(axis.path, ".")))),
                                              ClosestName(UnshieldToml(top), std::vector<std::string>{
                                                                                 "environment", "species", "every_reach"})));
                return;
            }
            if (axis.values->empty() ||
                std::any_of(axis.values->begin(), axis.values->end(), [](const toml::node& v) { return !v.is_value(); })) {
                Report(axis.line, "a grid key takes a list of values (numbers, text, true or false), at least one");
                return;
            }
            product *= axis.values->size();
        }
        if (variants.size() + product > static_cast<std::size_t>(kMostVariants)) {
            Report(axes.front().line, fmt::format("{} variants ({} listed and {} of the grid): an experiment holds at "
                                                  "most {}",
                                                  variants.size() + product, variants.size(), product, kMostVariants));
            return;
        }
        // Names from the keys' last two parts ("rma-width", "movers_k": the
        // table the key starts in left out), longer where two axes' would be
        // equal.
        std::vector<std::string> labels;
        for (std::size_t depth = 2;; ++depth) {
            labels.clear();
            for (const Axis& axis : axes) {
                const std::size_t n = std::min(depth, std::max<std::size_t>(axis.path.size(), 2) - 1);
                labels.push_back(UnshieldToml(
                    fmt::format("{}", fmt::join(axis.path.end() - static_cast<std::ptrdiff_t>(n), axis.path.end(), "-"))));
            }
            if (labels.size() < 2 || labels[0] != labels[1] || depth >= std::max(axes[0].path.size(), axes[1].path.size()))
                break;
        }
        const std::size_t second = axes.size() > 1 ? axes[1].values->size() : 1;
        for (std::size_t a = 0; a < axes[0].values->size(); ++a) {
            for (std::size_t b = 0; b < second; ++b) {
                ExperimentVariant variant;
                variant.line = axes[0].line;
                auto made = std::make_shared<toml::table>();
                std::string name;
                for (std::size_t k = 0; k < axes.size(); ++k) {
                    const toml::node& value = *axes[k].values->get(k == 0 ? a : b);
                    name += fmt::format("{}{}-{}", k == 0 ? "" : "_", labels[k], NamePart(value));
                    // The nested tables of the key's path, the value at their end.
                    toml::table* at = made.get();
                    for (std::size_t p = 0; p + 1 < axes[k].path.size(); ++p) {
                        auto [it, inserted] = at->insert(axes[k].path[p], toml::table{});
                        at = it->second.as_table();
                    }
                    value.visit([&](const auto& v) { at->insert_or_assign(axes[k].path.back(), v); });
                    variant.changes.push_back(fmt::format(
                        "{} = {}", TomlComment(UnshieldToml(fmt::format("{}", fmt::join(axes[k].path, ".")))),
                        ValueText(value)));
                }
                variant.name = name;
                variant.settings = made.get();
                variant.owner = std::move(made);
                if (!NameOk(variant.name, variant.line)) return;
                variants.push_back(std::move(variant));
            }
        }
    }

    std::string m_Path;
    std::shared_ptr<const toml::table> m_Root;
};

void ShowProblems(const std::string& path, std::vector<Problem> problems) {
    std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
    for (const Problem& problem : problems)
        ShowError(problem.line > 0 ? fmt::format("{}:{}: {}", path, problem.line, problem.text)
                                   : fmt::format("{}: {}", path, problem.text),
                  "Experiment Error");
}

}  // namespace

std::string VariantNameProblem(const std::string& name) {
    if (name.empty()) return "it is empty";
    if (name.size() > 64) return "it is longer than 64 characters";
    if (name.front() == '.') return "it starts with '.'";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '-' && c != '_' && c != '.')
            return "use letters, digits, '-', '_' and '.' only";
        if (byte >= 0x80) return "use letters, digits, '-', '_' and '.' only";
    }
    for (const char* file : kExperimentFiles)
        if (Lower(name) == file) return fmt::format("{} is a file the experiment writes", file);
    return "";
}

std::optional<Experiment> ReadExperimentText(std::string_view text, const std::string& path) {
    if (text.find('\0') != std::string_view::npos) {
        ShowProblems(path, {{0, "this is not an experiment file: it holds binary data (a NUL byte), not TOML text"}});
        return std::nullopt;
    }
    std::size_t line = 0;
    const std::optional<std::string> shielded = ShieldToml(text, line);
    if (!shielded) {
        ShowProblems(path, {{line, "holds a private-use character of plane 15, which this reader cannot take"}});
        return std::nullopt;
    }
    toml::parse_result parsed = toml::parse(std::string_view(*shielded), std::string_view(path));
    if (!parsed) {
        ShowProblems(path, {{parsed.error().source().begin.line,
                             fmt::format("not valid TOML: {}", TomlComment(UnshieldToml(parsed.error().description())))}});
        return std::nullopt;
    }
    Reader reader(path);
    std::optional<Experiment> experiment =
        reader.Read(std::make_shared<const toml::table>(std::move(parsed.table())));
    if (!reader.problems.empty()) {
        ShowProblems(path, std::move(reader.problems));
        return std::nullopt;
    }
    return experiment;
}

std::optional<Experiment> ReadExperimentFile(const std::string& path) {
    // Opened without blocking: a pipe without a writer is refused, not waited on.
    const std::optional<std::string> text =
        ReadSettingsFile(path, kLargestExperimentFile, {"experiment", "an experiment file", "Experiment Error"});
    if (!text) return std::nullopt;
    std::optional<Experiment> experiment = ReadExperimentText(*text, path);
    if (experiment) experiment->sha256 = Sha256OfText(*text);
    return experiment;
}

}  // namespace qb
