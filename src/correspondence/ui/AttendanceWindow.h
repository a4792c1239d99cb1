#pragma once

#include "correspondence/Attendance.h"
#include "core/Session.h"

#include <QWidget>

#include <cstdint>

class QAction;
class QLabel;

namespace lumiro::ui {
class DataGrid;
}

namespace lumiro::correspondence::ui {

// The attendance register ("frmPresencas") of one assembly: every fraction
// of the condominium, a double click marking it present or absent, the
// totals of the present fractions beside the condominium's, "Gravar" storing
// the marks, "Limpar" reading them again, and the attendance (86) and
// absence (13) maps, each off while its report is not registered. The rules
// live in AttendanceRegister.
class AttendanceWindow : public QWidget {
    Q_OBJECT
public:
    static QString name() { return QStringLiteral("frmPresencas"); }
    // The columns of the grid "Quadro".
    enum Column { Chave = 0, Fraccao, Permilagem, Presente, Votos };
    AttendanceWindow(Session& session, const QString& condominium, std::int64_t codAssembleia,
                     QWidget* parent = nullptr);

    lumiro::ui::DataGrid* grid() const { return grid_; }
    const AttendanceRegister& attendance() const { return register_; }
    QAction* command(const char* name) const;
    // The total labels: the condominium's and the present fractions'.
    QLabel* total(const char* name) const;

    // Marks the grid's row present or absent (a double click).
    void mark(int row);
    void save();   // "Gravar"
    void reload(); // "Limpar"
    // "Imprimir presenças": the stored attendance with the totals (86).
    void printPresent();
    // "Imprimir ausências": the fractions absent on screen (13); none
    // absent: nothing.
    void printAbsent();

private:
    void load();
    void fill();
    void sortBy(int column);

    Session& session_;
    AttendanceRegister register_;
    QString condominium_;
    std::int64_t codAssembleia_;
    lumiro::ui::DataGrid* grid_ = nullptr;
};

} // namespace lumiro::correspondence::ui
