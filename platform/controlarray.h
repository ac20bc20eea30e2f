#ifndef CONTROLARRAY_H
#define CONTROLARRAY_H

#include <QtGlobal>

#include <vector>

// Controls of one kind under one name, reached by an index from 0: Image1(0), Image1(1), ...
// The window owns the controls; the array only finds them.
template <typename Control>
class ControlArray
{
public:
    void add(int index, Control *control)
    {
        const auto position = static_cast<std::size_t>(index);
        if (m_controls.size() <= position)
            m_controls.resize(position + 1, nullptr);
        m_controls[position] = control;
    }

    bool contains(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < m_controls.size()
               && m_controls[static_cast<std::size_t>(index)];
    }

    Control &operator()(int index) const
    {
        Q_ASSERT(contains(index));
        return *m_controls[static_cast<std::size_t>(index)];
    }

private:
    std::vector<Control *> m_controls;
};

#endif // CONTROLARRAY_H
