#pragma once

#include <QWidget>

// A row of dots, one per page, the current one filled.
class QZ_PageControl : public QWidget {
    Q_OBJECT
public:
    explicit QZ_PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return mPages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return mCurrent; }
    // Held within the pages.
    void setCurrentPage(int page);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int mPages = 0;
    int mCurrent = 0;
};
