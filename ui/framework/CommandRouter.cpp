#include "ui/framework/CommandRouter.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace qb::ui {

CommandRouter::CommandRouter(QWidget* window) : QObject(window), m_Window(window) {}

QAction* CommandRouter::Action(int id) {
    if (QAction* action = m_Actions.value(id)) return action;
    auto* action = new QAction(m_Window);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(false);
    m_Window->addAction(action);  // shortcuts work whether or not a menu shows it
    connect(action, &QAction::triggered, this, [this, id] {
        const Handler handler = m_Handlers.value(id);
        if (handler.run) handler.run();
        UpdateAll();
    });
    m_Actions.insert(id, action);
    return action;
}

void CommandRouter::SetHandler(int id, std::function<void()> handler, std::function<void(CommandState&)> update) {
    m_Handlers.insert(id, Handler{std::move(handler), std::move(update)});
    Action(id);
    UpdateAll();
}

void CommandRouter::RemoveHandler(int id) {
    m_Handlers.remove(id);
    UpdateAll();
}

void CommandRouter::UpdateAll() {
    for (auto it = m_Actions.begin(); it != m_Actions.end(); ++it) {
        QAction* action = it.value();
        const auto handler = m_Handlers.constFind(it.key());
        CommandState state;
        if (handler == m_Handlers.constEnd() || !handler->run) state.enabled = false;
        else if (handler->update) handler->update(state);
        action->setEnabled(state.enabled);
        if (action->isCheckable()) action->setChecked(state.checked);
    }
}

void CommandRouter::Watch(QMenu* menu) { connect(menu, &QMenu::aboutToShow, this, &CommandRouter::UpdateAll); }

void CommandRouter::Run(int id) {
    UpdateAll();
    QAction* action = m_Actions.value(id);
    if (action != nullptr && action->isEnabled()) action->trigger();
}

}  // namespace qb::ui
