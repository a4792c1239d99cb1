#include "BankBoxes.h"

#include "core/TextIds.h"

#include <QComboBox>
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
    QObject::connect(box, &lumiro::ui::CondominiumBox::accepted, box, chosen);
    QObject::connect(box, &lumiro::ui::CondominiumBox::cleared, box, [chosen] { chosen(QString()); });
    return box;
}

void fillAccounts(QComboBox* box, const std::vector<KeyedChoice>& accounts)
{
    box->clear();
    for (const KeyedChoice& c : accounts)
        box->addItem(c.text, QVariant::fromValue(c.key));
    box->setCurrentIndex(-1);
}

std::int64_t accountOf(const QComboBox* box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toLongLong();
}

} // namespace lumiro::banking::ui

namespace lumiro::banking::ui {

QLineEdit* digitsBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    return box;
}

} // namespace lumiro::banking::ui
