// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

// A group box drawn as the dialog templates expect it: an etched frame
// whose top edge runs through the middle of the title, the title sitting
// on the frame near its left end. It only frames; it takes no input.
class GroupFrame : public QWidget {
    Q_OBJECT

public:
    explicit GroupFrame(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
