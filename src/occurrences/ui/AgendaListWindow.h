#pragma once

#include "core/ui/ListWindow.h"
#include "core/ui/WindowRegistry.h"
#include "occurrences/AgendaList.h"

#include <QDate>

#include <array>
#include <optional>

class QCalendarWidget;
class QCheckBox;

namespace lumiro::occurrences::ui {

// The agenda of a day ("frmAgendas"): the tasks of the day chosen on the
// calendar and the open tasks of earlier days, by state, by a field filter
// and in the order of the bold label; the task window opened on them, and
// the agenda's printing. Opened by the start-up prompt (mode "tarefas") it
// keeps to the logged-in user's tasks when the settings ask for it.
class AgendaListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    static QString startupMode() { return QStringLiteral("tarefas"); }

    AgendaListWindow(Session& session, lumiro::ui::WindowRegistry* registry, const lumiro::ui::WindowRequest& request,
                     const QDate& today);

    void search() override;

    QCalendarWidget* calendar() const { return calendar_; }
    // The state boxes by their bit's position: earlier open (1), open (2),
    // concluded (4).
    QCheckBox* stateBox(int position) const { return states_.at(std::size_t(position)); }
    // The state filter the boxes make (0 to 7).
    int states() const;
    // "Imprimir": the agenda's printing dialog.
    void print();

protected:
    // Escape closes the list.
    void keyPressEvent(QKeyEvent* event) override;
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;
    lists::ListQuery query() const override;

private:
    AgendaListFilter currentFilter() const;

    lumiro::ui::WindowRegistry* registry_ = nullptr;
    QDate today_;
    std::optional<UserRestriction> restriction_;
    QCalendarWidget* calendar_ = nullptr;
    std::array<QCheckBox*, 3> states_{};
};

} // namespace lumiro::occurrences::ui
