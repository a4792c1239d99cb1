#include "EntityWindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

namespace lumiro::entities::ui {

namespace {

class ClearsChoice : public QObject {
public:
    ClearsChoice(QComboBox* box, std::initializer_list<int> keys) : QObject(box), box_(box), keys_(keys) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::KeyPress
            && keys_.contains(static_cast<QKeyEvent*>(event)->key())) {
            box_->setCurrentIndex(-1);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* box_;
    QList<int> keys_;
};

} // namespace

void clearsChoiceOnKeys(QComboBox* box, std::initializer_list<int> keys)
{
    box->installEventFilter(new ClearsChoice(box, keys));
}

void openEntityPrint(QWidget* list, Session& session, lumiro::ui::WindowRegistry* registry,
                     const EntityPrintRequest& request)
{
    if (!registry || !registry->has(entityPrintWindow()))
        return;
    const QVariantMap arguments{{QStringLiteral("Entidade"), request.kind},
                                {QStringLiteral("Campo"), request.field.value_or(-1)},
                                {QStringLiteral("Condicao"), int(request.condition)},
                                {QStringLiteral("Valor"), request.value},
                                {QStringLiteral("Codigos"), request.codes},
                                {QStringLiteral("SemSeleccao"), request.noSelection}};
    list->setEnabled(false);
    registry->openModal(entityPrintWindow(),
                        {&session, list, request.print ? QStringLiteral("imprimir") : QStringLiteral("ficheiro"),
                         arguments, std::nullopt});
    list->setEnabled(true);
}

EntityPrintRequest entityPrintRequest(bool toPrinter, const QString& kind, const EntityFilter& searched,
                                      const EntityFilter& entered, int notesField)
{
    EntityFilter filter = toPrinter ? searched : entered;
    if (toPrinter && filter.field == notesField)
        filter.field.reset();
    return {toPrinter, kind, filter.field, filter.condition, filter.value, {}, entered.field == notesField};
}

void bindPrintCommands(QAction* file, QAction* printer, lumiro::ui::WindowRegistry* registry,
                       const std::function<void(bool)>& print)
{
    const bool available = registry && registry->has(entityPrintWindow());
    for (QAction* a : {file, printer}) {
        a->setEnabled(available);
        if (!available)
            a->setToolTip(lumiro::ui::WindowRegistry::unavailableText());
    }
    QObject::connect(file, &QAction::triggered, file, [print] { print(false); });
    QObject::connect(printer, &QAction::triggered, printer, [print] { print(true); });
}

} // namespace lumiro::entities::ui
