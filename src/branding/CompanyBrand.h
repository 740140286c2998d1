#pragma once

#include <QImage>
#include <QWidget>

class Branding;

// The brand block: the company logo, or the application logo when none is set
// (nothing when the stored logo is no image), in a box half as high as it is
// wide; optionally the upper-cased company name and "TESSARO" under it.
class CompanyBrand : public QWidget
{
    Q_OBJECT

public:
    CompanyBrand(Branding& branding, int width, bool showsCaption, QWidget* parent = nullptr);

    int logoWidth() const { return m_width; }
    bool showsCaption() const { return m_showsCaption; }
    // Whether the box shows the application logo (no company logo stored).
    bool showsAppLogo() const;
    // Whether a stored logo decoded (false too when none is stored).
    bool showsCompanyLogo() const { return !m_logo.isNull(); }
    // Why a stored logo does not decode, in French; empty when it does or
    // none is stored.
    const QString& logoProblem() const { return m_logoProblem; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // After the stored logo changed and was decoded again.
    void logoReloaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void reload();
    int logoHeight() const;
    QFont nameFont() const;
    QFont productFont() const;

    Branding& m_branding;
    int m_width;
    bool m_showsCaption;
    QImage m_logo;
    QString m_logoProblem;
};
