#pragma once

#include "gui/options/OptionsPage.h"

class QListWidget;
class QPushButton;

namespace brevann {

// Page "Dictionaries": the installed dictionaries (checked = active), the
// live spell check command and the downloadable languages. The installed
// list stays empty until the spelling service fills it.
class OptionsDictionariesPage : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsDictionariesPage(QWidget* parent = nullptr);

    void load(const Options&) override { }
    void store(Options&) const override { }

    // The 36 downloadable languages, sorted.
    static QStringList availableLanguages();

    // Replaces the installed list; active entries are checked.
    void setInstalled(const QStringList& names, const QStringList& active);
    QStringList checkedInstalled() const;
    // Every available language unchecked, as each showing of the dialog
    // starts.
    void uncheckAvailable();
    QStringList checkedAvailable() const;

    QCheckBox* spellcheckLiveBox() const { return m_live; }

signals:
    void installRequested(const QStringList& languages);

private:
    void updateInstallButton();

    QListWidget* m_installed;
    QCheckBox* m_live;
    QListWidget* m_available;
    QPushButton* m_install;
};

}  // namespace brevann
