// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "settings/conversion_settings.h"
#include "ui/properties_presenter.h"
#include "ui/qt/presented_dialog.h"

// Document Properties on Qt; PropertiesPresenter decides what it does.
class CDialogPDFProperties : public PresentedDialog {
    Q_OBJECT

public:
    explicit CDialogPDFProperties(ConversionSettings& settings, QWidget* parent = nullptr);

protected:
    DialogPresenter& Presenter() override { return m_presenter; }

private:
    PropertiesPresenter m_presenter;
};
