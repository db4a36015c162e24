#include "cli/IterationWire.h"

#include "reports/TMatrix.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace qb::cli {

namespace {

class Writer {
public:
    template <class T>
    void Value(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
    }
    void Text(const std::string& text) {
        Value<std::uint64_t>(text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    template <class T>
    void Values(const std::vector<T>& values) {
        Value<std::uint64_t>(values.size());
        for (const T& v : values) Value(v);
    }
    std::vector<char> bytes;
};

class Reader {
public:
    explicit Reader(const std::vector<char>& bytes) : m_Bytes(bytes) {}
    template <class T>
    T Value() {
        T value{};
        if (m_At + sizeof value > m_Bytes.size()) throw std::runtime_error("an iteration's values arrived cut short");
        std::memcpy(&value, m_Bytes.data() + m_At, sizeof value);
        m_At += sizeof value;
        return value;
    }
    std::size_t Count() {
        const auto n = Value<std::uint64_t>();
        if (n > m_Bytes.size() - m_At) throw std::runtime_error("an iteration's values arrived cut short");
        return static_cast<std::size_t>(n);
    }
    std::string Text() {
        const std::size_t n = Count();
        std::string text(m_Bytes.data() + m_At, n);
        m_At += n;
        return text;
    }
    template <class T>
    std::vector<T> Values() {
        std::vector<T> values(Count());
        for (T& v : values) v = Value<T>();
        return values;
    }

private:
    const std::vector<char>& m_Bytes;
    std::size_t m_At = 0;
};

template <std::size_t N>
void PackTable(Writer& out, const SummaryTable<N>* table) {
    out.Value<std::uint8_t>(table != nullptr ? 1 : 0);
    if (table == nullptr) return;
    out.Value<std::uint64_t>(table->size());
    for (const auto& reach : *table) {
        out.Value<std::uint64_t>(reach.size());
        for (const auto& row : reach)
            for (const double cell : row) out.Value(cell);
    }
}

template <std::size_t N>
std::unique_ptr<SummaryTable<N>> UnpackTable(Reader& in) {
    if (in.Value<std::uint8_t>() == 0) return nullptr;
    auto table = std::make_unique<SummaryTable<N>>(in.Count());
    for (auto& reach : *table) {
        reach.resize(in.Count());
        for (auto& row : reach)
            for (double& cell : row) cell = in.Value<double>();
    }
    return table;
}

}  // namespace

std::vector<char> PackIteration(const IterationValues& values) {
    Writer out;
    out.Value<std::int32_t>(values.iteration);
    out.Value<std::uint8_t>(values.stopped ? 1 : 0);
    out.Value<std::uint8_t>(values.interrupted ? 1 : 0);
    out.Value<std::int32_t>(values.interruptedYear);
    out.Value<std::uint64_t>(values.runResults.size());
    for (const auto& table : values.runResults) {
        out.Value<std::uint32_t>(table->ColumnCount());
        out.Value<std::uint32_t>(table->RowCount());
        for (std::uint32_t row = 0; row < table->RowCount(); ++row)
            for (std::uint32_t column = 0; column < table->ColumnCount(); ++column) out.Value(table->Get(row, column));
    }
    PackTable(out, values.breakageSummary.get());
    PackTable(out, values.movementSummary.get());
    PackTable(out, values.lengthClasses.get());
    out.Value<std::uint64_t>(values.forests.size());
    for (const ForestIterationValues& forest : values.forests) {
        out.Value<std::uint8_t>(forest.recorded ? 1 : 0);
        out.Value<std::uint64_t>(forest.totals.size());
        for (const auto& totals : forest.totals) out.Values(totals);
    }
    out.Value(values.flow);
    out.Value<std::uint64_t>(values.log.size());
    for (const RunLogCall& call : values.log) {
        out.Value<std::int32_t>(static_cast<std::int32_t>(call.kind));
        out.Text(call.text);
    }
    out.Value<std::uint64_t>(values.messages.size());
    for (const Message& message : values.messages) {
        out.Value<std::int32_t>(static_cast<std::int32_t>(message.kind));
        out.Text(message.text);
        out.Text(message.caption);
    }
    return std::move(out.bytes);
}

IterationValues UnpackIteration(const std::vector<char>& bytes) {
    Reader in(bytes);
    IterationValues values;
    values.iteration = in.Value<std::int32_t>();
    values.stopped = in.Value<std::uint8_t>() != 0;
    values.interrupted = in.Value<std::uint8_t>() != 0;
    values.interruptedYear = in.Value<std::int32_t>();
    values.runResults.resize(in.Count());
    for (auto& table : values.runResults) {
        const auto columns = in.Value<std::uint32_t>();
        const auto rows = in.Value<std::uint32_t>();
        table = std::make_unique<TMatrix>(columns, rows);
        for (std::uint32_t row = 0; row < rows; ++row)
            for (std::uint32_t column = 0; column < columns; ++column) table->Get(row, column) = in.Value<float>();
    }
    values.breakageSummary = UnpackTable<kLogSummaryRowSize>(in);
    values.movementSummary = UnpackTable<kLogSummaryRowSize>(in);
    values.lengthClasses = UnpackTable<kLengthClassRowSize>(in);
    values.forests.resize(in.Count());
    for (ForestIterationValues& forest : values.forests) {
        forest.recorded = in.Value<std::uint8_t>() != 0;
        forest.totals.resize(in.Count());
        for (auto& totals : forest.totals) totals = in.Values<double>();
    }
    values.flow = in.Value<float>();
    values.log.resize(in.Count());
    for (RunLogCall& call : values.log) {
        call.kind = static_cast<RunLogCall::Kind>(in.Value<std::int32_t>());
        call.text = in.Text();
    }
    values.messages.resize(in.Count());
    for (Message& message : values.messages) {
        message.kind = static_cast<MessageKind>(in.Value<std::int32_t>());
        message.text = in.Text();
        message.caption = in.Text();
    }
    return values;
}

std::vector<char> PackDigests(const std::map<std::string, std::string>& digests) {
    Writer out;
    out.Value<std::uint64_t>(digests.size());
    for (const auto& [path, digest] : digests) {
        out.Text(path);
        out.Text(digest);
    }
    return std::move(out.bytes);
}

std::map<std::string, std::string> UnpackDigests(const std::vector<char>& bytes) {
    Reader in(bytes);
    std::map<std::string, std::string> digests;
    const std::size_t n = in.Count();
    for (std::size_t k = 0; k < n; ++k) {
        std::string path = in.Text();
        digests[path] = in.Text();
    }
    return digests;
}

std::string FirstDifferingInput(const std::map<std::string, std::string>& mine,
                                const std::map<std::string, std::string>& theirs) {
    for (const auto& [path, digest] : mine) {
        const auto other = theirs.find(path);
        if (other != theirs.end() && other->second != digest) return path;
    }
    return {};
}

}  // namespace qb::cli
