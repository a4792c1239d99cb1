/*
 * Collects the small widgets shared by the banking windows. `condominiumBox` wraps a combo in a
 * `CondominiumBox` and routes both accepting and clearing to a single callback. `fillAccounts`
 * stores each account's code as item data and `accountOf` reads it back. `showBalance` colours a
 * box by the sign of its balance, `digitsBox` and `amountLabel` build typed inputs and amount
 * labels, and `BalancesBox` groups three amount labels under a caption that changes with the day.
 */
#include "BankBoxes.h"

#include "core/TextIds.h"

#include "core/ui/FormBoxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPalette>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace lumiro::banking::ui {

lumiro::ui::CondominiumBox* condominiumBox(QComboBox* combo, Session& session, std::function<void(const QString&)> chosen)
{
    auto* box = new lumiro::ui::CondominiumBox(combo, session,
                                               {.emptyEntry = true,
                                                .unknownText = txt::CondominioInexistente_10446,
                                                .keepsRefusedText = true,
                                                .checksUnchanged = false});
    // The box itself is the connection context, so both connections end when the box is destroyed.
    QObject::connect(box, &lumiro::ui::CondominiumBox::accepted, box, chosen);
    // Clearing is reported through the same callback as an empty code.
    QObject::connect(box, &lumiro::ui::CondominiumBox::cleared, box, [chosen] { chosen(QString()); });
    return box;
}

void fillAccounts(QComboBox* box, const std::vector<KeyedChoice>& accounts)
{
    box->clear();
    for (const KeyedChoice& c : accounts)
        box->addItem(c.text, QVariant::fromValue(c.key));
    // An index of -1 leaves nothing chosen, so `accountOf` gives 0 until the user picks an
    // account.
    box->setCurrentIndex(-1);
}

void showBalance(QWidget* box, const QString& text, bool negative)
{
    // Only a line box or a label gets the text. Any other widget is just coloured.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(box))
        label->setText(text);
    // Both `Base` and `Window` are set because a line box paints its field with `Base`, while
    // other widgets use `Window`.
    const QColor colour = negative ? QColor(255, 192, 192) : QColor(255, 255, 192);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    box->setPalette(p);
}

std::int64_t accountOf(const QComboBox* box)
{
    // An empty choice gives 0. Data that is not a number also gives 0 from `toLongLong`.
    return box->currentIndex() < 0 ? 0 : box->currentData().toLongLong();
}

} // namespace lumiro::banking::ui

namespace lumiro::banking::ui {

QLineEdit* digitsBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // The `*` in the pattern lets the box be empty, and `maxLength` limits how many digits can be
    // typed.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    return box;
}

QLabel* amountLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(QStringLiteral("0,00"), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width is measured in the label's own font, so a bigger font widens the label.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-1.234.567,89")));
    return label;
}

BalancesBox::BalancesBox(QWidget* parent, Session& session)
    : QGroupBox(session.text(txt::Saldos), parent)
    , session_(session)
    , contabilistico_(amountLabel(this, QStringLiteral("lblSaldoContabilistico")))
    , conferido_(amountLabel(this, QStringLiteral("lbltotalConferido")))
    , em_(lumiro::ui::named(new QLabel(session.text(txt::SaldoEm), this), QStringLiteral("lblEm")))
    , saldoEm_(amountLabel(this, QStringLiteral("lblSaldoEm")))
{
    setObjectName(QStringLiteral("fraSaldos"));
    auto* layout = new QFormLayout(this);
    layout->addRow(session.text(txt::Contabilistico), contabilistico_);
    layout->addRow(session.text(txt::TotalConferido), conferido_);
    layout->addRow(em_, saldoEm_);
}

void BalancesBox::showFigures(const MovementFigures& f)
{
    contabilistico_->setText(Movements::amountText(f.contabilistico));
    conferido_->setText(Movements::amountText(f.conferido));
    saldoEm_->setText(Movements::amountText(f.saldoEm));
    // An invalid day leaves the caption as it was, and only the figures change.
    if (f.saldoEmDia.isValid())
        em_->setText(Movements::saldoEmCaption(f.saldoEmDia, session_.languageOffset));
}

void BalancesBox::blank()
{
    // `blank` leaves the caption in place and clears only the three amounts.
    for (QLabel* l : {contabilistico_, conferido_, saldoEm_})
        l->clear();
}

} // namespace lumiro::banking::ui
