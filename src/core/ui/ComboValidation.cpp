#include "ComboValidation.h"

#include "core/Dates.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Validators.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

namespace lumiro::ui {

namespace {

bool apply(QComboBox* combo, Session& session, const validators::ComboCheck& check)
{
    if (check.messageId != 0)
        mostraMensagem(combo->window(), session.text(check.messageId), MessageKind::Warning, session.languageOffset);
    if (check.changeText)
        combo->setEditText(check.text);
    if (check.focus)
        combo->setFocus();
    return check.refused;
}

} // namespace

bool validaComboCodigo(QComboBox* combo, Session& session, const validators::ComboSource& source, const QString& secondKey)
{
    return apply(combo, session, validators::validaComboCodigo(session.db(), source, combo->currentText(), secondKey));
}

bool validaComboItem(QComboBox* combo, Session& session, const validators::ComboSource& source, const QString& secondKey)
{
    return apply(combo, session, validators::validaComboItem(session.db(), source, combo->currentText(), secondKey));
}

bool validaComboNome(QComboBox* combo, Session& session, const validators::ComboSource& source)
{
    return apply(combo, session, validators::validaComboNome(session.db(), source, combo->currentText()));
}

int acertaTextoCombo(QComboBox* combo, const QString& text)
{
    if (combo->currentText().trimmed().isEmpty() || combo->currentIndex() >= 0)
        return -1;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    const int index = validators::acertaTextoCombo(items, text);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        combo->setEditText(items[index].trimmed());
    }
    return index;
}

void preencheMeses(QComboBox* combo, int languageOffset)
{
    combo->clear();
    for (int m = 1; m <= 12; ++m)
        combo->addItem(dates::monthName(m, languageOffset), m);
}

namespace {

class ClearsChoice : public QObject {
public:
    ClearsChoice(QComboBox* box, const std::vector<int>& keys, std::function<void()> cleared)
        : QObject(box), box_(box), keys_(keys.begin(), keys.end()), cleared_(std::move(cleared))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::KeyPress
            && keys_.contains(static_cast<QKeyEvent*>(event)->key())) {
            box_->setCurrentIndex(-1);
            box_->setEditText(QString());
            if (cleared_)
                cleared_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* box_;
    QList<int> keys_;
    std::function<void()> cleared_;
};

} // namespace

void clearsChoiceOnKeys(QComboBox* box, const std::vector<int>& keys, std::function<void()> cleared)
{
    box->installEventFilter(new ClearsChoice(box, keys, std::move(cleared)));
}

} // namespace lumiro::ui
