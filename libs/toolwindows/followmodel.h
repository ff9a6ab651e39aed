#ifndef FOLLOWMODEL_H
#define FOLLOWMODEL_H

// What the helpers that keep a view's texts whole share: the view's model,
// which the view may be given anew, followed by the helper's connections.

#include <QtCore/QAbstractItemModel>
#include <QtCore/QPointer>

namespace toolwindows {

// When `model` is another model than the one `followed` holds, `receiver`
// lets go of the old one's signals and `followed` holds the new one. True
// when there is a new model to connect to.
inline bool followModel(QPointer<QAbstractItemModel> &followed, QAbstractItemModel *model, QObject *receiver)
{
    if (model == followed)
        return false;
    if (followed)
        QObject::disconnect(followed, nullptr, receiver, nullptr);
    followed = model;
    return model != nullptr;
}

} // namespace toolwindows

#endif // FOLLOWMODEL_H
