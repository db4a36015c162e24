#include "core/ModelContext.h"

namespace qb {

namespace {

StderrMessageSink& DefaultSink() {
    static StderrMessageSink sink;
    return sink;
}

MemoryRunLog& DefaultRunLog() {
    static MemoryRunLog log;
    return log;
}

ModelContext& ProcessContext() {
    static ModelContext context;
    return context;
}

thread_local ModelContext* activeContext = nullptr;

}  // namespace

ModelContext::ModelContext() : messages(&DefaultSink()), runLog(&DefaultRunLog()) {}

ModelContext& Context() {
    if (activeContext == nullptr) activeContext = &ProcessContext();
    return *activeContext;
}

void SetMessageSink(MessageSink* sink) { Context().messages = sink ? sink : &DefaultSink(); }

void SetRunLog(RunLog* log) { Context().runLog = log ? log : &DefaultRunLog(); }

ScopedModelContext::ScopedModelContext()
    : m_Context(std::make_unique<ModelContext>()), m_Previous(&Context()) {
    m_Context->messages = m_Previous->messages;
    m_Context->runLog = m_Previous->runLog;
    activeContext = m_Context.get();
}

ScopedModelContext::~ScopedModelContext() { activeContext = m_Previous; }

}  // namespace qb
