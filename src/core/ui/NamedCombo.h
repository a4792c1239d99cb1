#pragma once

#include <QComboBox>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace lumiro::ui {

// An editable combo of named rows (payers, zones, insurers, ...) that keeps
// the key of the row chosen, so that two rows sharing a name stay apart.
// Picking an item or setChoice() sets the key; while the text differs from
// the chosen row's name the combo holds no key (key() is 0) and the window
// resolves the typed name when the box is left.
class NamedCombo : public QComboBox {
    Q_OBJECT
public:
    using Rows = std::vector<std::pair<std::int64_t, QString>>;

    explicit NamedCombo(QWidget* parent = nullptr);

    // Replaces the list; the text and the chosen key stay.
    void setRows(const Rows& rows);
    // Chooses a row (key 0 and an empty name: nothing).
    void setChoice(std::int64_t key, const QString& name);
    std::int64_t key() const;
    // The trimmed text.
    QString name() const { return currentText().trimmed(); }

signals:
    // The box was entered (the window refills its list); not when the focus
    // comes back from the box's own open list.
    void focused();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void showChoice(std::int64_t key, const QString& text);

    std::int64_t key_ = 0;
    QString keyName_;
};

} // namespace lumiro::ui
