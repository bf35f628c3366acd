#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QSpinBox;

namespace brevann {

class Options;

// One page of the options dialog. Its controls carry the option names as
// object names; load shows the options, store writes the controls back.
class OptionsPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void load(const Options& options) = 0;
    virtual void store(Options& options) const = 0;

protected:
    QCheckBox* checkBox(const char* name, const QString& caption);
    QComboBox* comboBox(const char* name, const QStringList& items);
    QSpinBox* spinEdit(const char* name, int minimum, int maximum, int step);
    // A label whose access key moves the focus to buddy.
    static QLabel* labelFor(const QString& caption, QWidget* buddy);
    // The small grey note beside a value ("default=800").
    static QLabel* note(const QString& text, const char* name = nullptr);
};

}  // namespace brevann
