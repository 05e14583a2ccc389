#pragma once

// What a combo box's drop-down list tells its box: the user chose a row.
class menuCallback
{
public:
    virtual ~menuCallback() = default;
    virtual void rowChosen (int row) = 0;
};
