#pragma once

#include <QLabel>

// A one-line label that shortens its text in the middle ("/home/…/file.txt")
// when it is wider than the label; text() keeps the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
