/*
 * Wraps a QComboBox as the condominium box. The constructor makes it editable, hooks activation
 * and leaving to check, and fills it with the active condominiums. check is the hub: it runs
 * acceptCondominium on the box's text, records the result in last_ and the checked text in
 * lastChecked_, rewrites or empties the box, and emits one of accepted, cleared or refused, unless
 * the read itself fails. code reads last_ while the box still shows its item and otherwise falls
 * back to the list entries; keepsFilled turns the three signals into refills of a dependent box.
 */
#include "CondominiumBox.h"

#include "core/EstadoCondominio.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>

#include <memory>

namespace lumiro::ui {

CondominiumBox::CondominiumBox(QComboBox* combo, Session& session)
    : CondominiumBox(combo, session, Options{})
{
}

CondominiumBox::CondominiumBox(QComboBox* combo, Session& session, Options options)
    : QObject(combo)
    , combo_(combo)
    , session_(session)
    , options_(std::move(options))
{
    // NoInsert keeps typed texts out of the list, so the entries stay the active condominiums read
    // by fill.
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    if (!options_.clearKeys.empty())
        clearsChoiceOnKeys(combo_, options_.clearKeys);
    // When the check of a chosen entry fails, focusLater sends the focus back to the box.
    connect(combo_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (!check())
            focusLater(combo_);
    });
    if (options_.checkedWhenLeft)
        onLeave(combo_, [this] {
            // When checksUnchanged is false, leaving a box whose text is still the last checked
            // text passes without a new read.
            if (!options_.checksUnchanged && combo_->currentText() == lastChecked_)
                return true;
            return check();
        });
    if (options_.filledAtOnce)
        fill();
}

CondominiumBox* CondominiumBox::create(QWidget* parent, Session& session, Options options, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumContentsLength(40);
    return new CondominiumBox(combo, session, std::move(options));
}

void CondominiumBox::fill()
{
    combo_->clear();
    // runAction wraps the database read. The box keeps whatever was added before a failure, and
    // clear still runs afterwards.
    runAction(combo_->window(), session_, QStringLiteral("1001"), [this] {
        // The empty entry carries an empty code, so choosing it names no condominium.
        if (options_.emptyEntry)
            combo_->addItem(QString(), QString());
        for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
            combo_->addItem(c.item(), c.codigo);
    });
    clear();
}

void CondominiumBox::clear()
{
    // With an empty first entry, the box selects it (index 0) rather than no entry; the edit text
    // is emptied either way.
    combo_->setCurrentIndex(options_.emptyEntry && combo_->count() > 0 ? 0 : -1);
    combo_->setEditText(QString());
    // An empty box names nothing: leaving it untouched reads nothing.
    last_ = {};
    // Recording the blank text means that, with checksUnchanged false, leaving an untouched box
    // skips the check.
    lastChecked_ = combo_->currentText();
}

QString CondominiumBox::text() const
{
    return combo_->currentText();
}

void CondominiumBox::setText(const QString& text)
{
    combo_->setEditText(text);
}

QString CondominiumBox::code() const
{
    const QString text = combo_->currentText();
    // The accepted code counts only while the text equals its item. Any edit since the check falls
    // back to the list.
    if (last_.accepted() && text == last_.item())
        return last_.codigo;
    // An entry shown as the list holds it.
    const int entry = entryShowing(text);
    // An empty code comes back both when no entry matches and when the matching entry is the empty
    // one.
    return entry >= 0 ? combo_->itemData(entry).toString() : QString();
}

int CondominiumBox::entryShowing(const QString& text) const
{
    // A blank text never matches any entry, not even the empty one.
    for (int i = 0; i < combo_->count(); ++i)
        if (!text.trimmed().isEmpty() && combo_->itemText(i).trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int CondominiumBox::entryOf(const QString& code) const
{
    // Codes match with case ignored. An empty code matches nothing, so the empty entry is never
    // found by code.
    for (int i = 0; i < combo_->count(); ++i)
        if (!code.isEmpty() && combo_->itemData(i).toString().compare(code, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool CondominiumBox::named(int blankText, bool focus)
{
    if (!text().trimmed().isEmpty())
        return true;
    mostraMensagem(combo_->window(), session_, blankText, MessageKind::Warning);
    if (focus)
        combo_->setFocus();
    return false;
}

bool CondominiumBox::chosen(int blankText)
{
    if (!named(blankText))
        return false;
    if (check() && !code().isEmpty())
        return true;
    combo_->setFocus();
    return false;
}

bool CondominiumBox::check()
{
    CondominiumAcceptance a;
    if (!runAction(combo_->window(), session_, QStringLiteral("1001"),
                   [&] { a = acceptCondominium(session_.db(), combo_->currentText(), options_.unknownText); }))
        return false;
    // When unlistedText is set, an accepted condominium that no entry shows is treated as refused.
    // The box keeps the accepted item, and last_ is reset so code() stays empty.
    if (a.accepted() && options_.unlistedText != 0 && entryShowing(a.item()) < 0) {
        combo_->setEditText(a.item());
        mostraMensagem(combo_->window(), session_, options_.unlistedText, MessageKind::Warning);
        last_ = {};
        lastChecked_ = combo_->currentText();
        emit refused();
        return false;
    }
    // last_ is stored before the refused and blank branches, so those results also replace the
    // previous acceptance.
    last_ = a;
    if (a.refused()) {
        mostraMensagem(combo_->window(), session_.text(a.refusalText), MessageKind::Warning, session_.languageOffset);
        if (!options_.keepsRefusedText) {
            combo_->setCurrentIndex(-1);
            combo_->setEditText(QString());
        }
        lastChecked_ = combo_->currentText();
        emit refused();
        return false;
    }
    if (a.blank()) {
        lastChecked_ = combo_->currentText();
        emit cleared();
        return true;
    }
    // The entry is selected first and the item is written after it, so the edit text is the
    // accepted "code - name" even when a bare code was typed.
    const int entry = entryOf(a.codigo);
    if (entry >= 0 && combo_->currentIndex() != entry)
        combo_->setCurrentIndex(entry);
    combo_->setEditText(a.item());
    lastChecked_ = combo_->currentText();
    emit accepted(a.codigo);
    return true;
}

bool CondominiumBox::choose(const QString& codeOrItem)
{
    // The argument becomes a code through condominiumCode before the lookup. When no entry has
    // that code, nothing changes and no check runs.
    const int entry = entryOf(condominiumCode(codeOrItem));
    if (entry < 0)
        return false;
    combo_->setCurrentIndex(entry);
    return check();
}

void CondominiumBox::keepsFilled(QComboBox* dependent, std::function<void(const QString& code)> fill)
{
    // The condominium whose entries `dependent` lists.
    auto listed = std::make_shared<QString>();
    // The shared listed code is captured by each of the three connections, so every signal
    // compares against the same last-filled condominium.
    const auto refill = [this, dependent, listed, fill = std::move(fill)] {
        const QString now = code();
        // A non-empty code equal to the listed one leaves dependent and its choice alone. An empty
        // code always empties and disables it.
        if (!now.isEmpty() && now == *listed)
            return;
        *listed = now;
        dependent->clear();
        dependent->setEnabled(!now.isEmpty());
        if (now.isEmpty())
            return;
        fill(now);
        dependent->setCurrentIndex(-1);
        dependent->setEditText(QString());
    };
    connect(this, &CondominiumBox::accepted, dependent, refill);
    connect(this, &CondominiumBox::cleared, dependent, refill);
    connect(this, &CondominiumBox::refused, dependent, refill);
}

} // namespace lumiro::ui
