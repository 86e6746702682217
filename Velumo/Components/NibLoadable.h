#pragma once

// The mechanics that the views and cells stand on: layouts named after their class (`NibLoadable`), reuse identifiers
// that are the class name (`Reusable`), typed registration and dequeue on tables and collections, handlers that run
// when an object goes (`DeallocObserver`), the window look-ups and the library's named exception. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <QObject>

#include <Platform/Core/Errors/Exception.h>
#include <Platform/Core/Utilities/TypeName.h>
#include <Velumo/Kit/Bundle.h>
#include <Velumo/Kit/CollectionView.h>
#include <Velumo/Kit/TableView.h>
#include <Velumo/Kit/View.h>

namespace velumo {

/// The name of every exception of the library.
inline constexpr std::string_view internalInconsistencyException = "ZNInternalInconsistencyException";

/// Raises the library's exception with `reason`.
[[noreturn]] void raiseInconsistency(const std::string& reason);

/// A class whose layout is the one named after it. The library's classes find theirs in the library's bundle; a host
/// class declares `static const Bundle& nibBundle()` to name the host's.
template <class T>
class NibLoadable {
public:
    static std::string nibName() { return platform::typeName(typeid(T)); }
    static const Bundle& nibBundle() { return Bundle::library(); }
    static Nib nib() { return Nib(T::nibName(), T::nibBundle()); }

    /// A new instance from the layout, which must make a `T` first. The caller owns it.
    static T* loadFromNib() {
        const Nib layout = T::nib();
        const std::vector<QObject*> objects = layout.instantiate(nullptr);
        T* root = objects.empty() ? nullptr : dynamic_cast<T*>(objects.front());
        for (QObject* object : objects) {
            if (object != root && !object->parent()) delete object;
        }
        if (!root) {
            raiseInconsistency("The nib " + layout.description() + " expected its root view to be of type " +
                               platform::typeName(typeid(T)));
        }
        return root;
    }
};

template <class T>
class Reusable {
public:
    static std::string reuseIdentifier() { return platform::typeName(typeid(T)); }
};

/// A view that fills itself with the last object of the layout named after `Derived`, in `Derived`'s bundle (the
/// host's, unless `Derived` names another), connected to itself as owner.
///
/// It is made through `create`, which loads the layout once the whole `Derived` exists: loaded from the constructor,
/// the layout would meet an owner that is not yet a `Derived`, and `Derived`'s own members, set up after it, would
/// drop the outlets it connected. `Derived` takes the `Creation` first and hands it on.
template <class Derived>
class IBLoadableView : public View {
public:
    class Creation {
        Creation() = default;
        friend class IBLoadableView;
    };

    /// A new view filled with its layout; its parent, if any, owns it.
    template <class... Arguments>
    static Derived* create(Arguments&&... arguments) {
        auto* view = new Derived(Creation(), std::forward<Arguments>(arguments)...);
        view->setupNibView();
        return view;
    }

    explicit IBLoadableView(Creation, QWidget* parent = nullptr) : View(parent) {}

    static const Bundle& nibBundle() { return Bundle::main(); }

    virtual QWidget* contentView() const { return contentView_; }
    virtual void setContentView(QWidget* view) { contentView_ = view; }

    void setupNibView();

private:
    QWidget* contentView_ = nullptr;
};

/// Pins `view` to fill `container` and stores nothing.
void fillWithContent(QWidget* container, QWidget* view);

template <class Derived>
void IBLoadableView<Derived>::setupNibView() {
    const std::string name = platform::typeName(typeid(Derived));
    const std::vector<QObject*> objects = Nib(name, Derived::nibBundle()).instantiate(this);
    QWidget* last = objects.empty() ? nullptr : qobject_cast<QWidget*>(objects.back());
    if (!last) {
        for (QObject* object : objects) {
            if (!object->parent()) delete object;
        }
        raiseInconsistency("Failed to load nib: " + name);
    }
    for (QObject* object : objects) {
        if (object != last && !object->parent()) object->setParent(this);
    }
    fillWithContent(this, last);
    QWidget* previous = contentView();
    setContentView(last);
    delete previous;
}

// Typed registration and dequeue.

namespace detail {
std::string dequeueReason(std::string_view firstPiece, const std::string& identifier, const std::string& type,
                          std::string_view lastPiece);
inline constexpr std::string_view cellPiece = "Failed to dequeue a cell with identifier ";
inline constexpr std::string_view cellEnd = "and that you registered the cell beforehand";
inline constexpr std::string_view headerPiece = "Failed to dequeue a header/footer with identifier ";
inline constexpr std::string_view headerEnd = "and that you registered the header/footer beforehand";
inline constexpr std::string_view supplementaryPiece = "Failed to dequeue a supplementary view with identifier ";
inline constexpr std::string_view supplementaryEnd = "and that you registered the supplementary view beforehand";

template <class T>
concept HasNib = requires { T::nib(); };
}  // namespace detail

template <class T>
void registerCell(TableView& tableView) {
    if constexpr (detail::HasNib<T>) {
        tableView.registerCellNib(T::reuseIdentifier(), T::nib());
    } else {
        tableView.registerCellClass(T::reuseIdentifier(), [] { return new T; });
    }
}

template <class T>
void registerHeaderFooterView(TableView& tableView) {
    if constexpr (detail::HasNib<T>) {
        tableView.registerHeaderFooterNib(T::reuseIdentifier(), T::nib());
    } else {
        tableView.registerHeaderFooterClass(T::reuseIdentifier(), [] { return new T; });
    }
}

template <class T>
T* dequeueReusableCell(TableView& tableView, IndexPath indexPath) {
    CollectionReusableView* view = tableView.dequeueReusableCell(T::reuseIdentifier(), indexPath);
    T* cell = dynamic_cast<T*>(view);
    if (!cell) {
        raiseInconsistency(detail::dequeueReason(detail::cellPiece, T::reuseIdentifier(), platform::typeName(typeid(T)),
                                                 detail::cellEnd));
    }
    return cell;
}

template <class T>
T* dequeueReusableHeaderFooterView(TableView& tableView) {
    CollectionReusableView* view = tableView.dequeueReusableHeaderFooterView(T::reuseIdentifier());
    T* typed = dynamic_cast<T*>(view);
    if (!typed) {
        raiseInconsistency(detail::dequeueReason(detail::headerPiece, T::reuseIdentifier(),
                                                 platform::typeName(typeid(T)), detail::headerEnd));
    }
    return typed;
}

template <class T>
void registerCell(CollectionView& collectionView) {
    if constexpr (detail::HasNib<T>) {
        collectionView.registerNib(T::reuseIdentifier(), T::nib());
    } else {
        collectionView.registerClass(T::reuseIdentifier(), [] { return new T; });
    }
}

template <class T>
void registerSupplementaryView(CollectionView& collectionView, const std::string& kind) {
    if constexpr (detail::HasNib<T>) {
        collectionView.registerSupplementaryNib(kind, T::reuseIdentifier(), T::nib());
    } else {
        collectionView.registerSupplementaryClass(kind, T::reuseIdentifier(), [] { return new T; });
    }
}

template <class T>
T* dequeueReusableCell(CollectionView& collectionView, IndexPath indexPath) {
    T* cell = dynamic_cast<T*>(collectionView.dequeueReusableCell(T::reuseIdentifier(), indexPath));
    if (!cell) {
        raiseInconsistency(detail::dequeueReason(detail::cellPiece, T::reuseIdentifier(), platform::typeName(typeid(T)),
                                                 detail::cellEnd));
    }
    return cell;
}

template <class T>
T* dequeueReusableSupplementaryView(CollectionView& collectionView, const std::string& kind, IndexPath indexPath) {
    T* view = dynamic_cast<T*>(collectionView.dequeueReusableSupplementaryView(kind, T::reuseIdentifier(), indexPath));
    if (!view) {
        raiseInconsistency(detail::dequeueReason(detail::supplementaryPiece, T::reuseIdentifier(),
                                                 platform::typeName(typeid(T)), detail::supplementaryEnd));
    }
    return view;
}

/// The visible cell at the index path as a `T`, or null when none shows there or it is of another type.
template <class T>
T* cellForItem(const CollectionView& collectionView, IndexPath indexPath) {
    return dynamic_cast<T*>(collectionView.cellForItem(indexPath));
}

// Objects that go.

/// Runs handlers, in the order they were given, when the object it is attached to is destroyed.
class DeallocObserver : public QObject {
public:
    /// Attaches an observer to `object` on first use; there is no way to remove a handler.
    static void onObjectDealloc(QObject* object, std::function<void()> handler);

    ~DeallocObserver() override;

private:
    explicit DeallocObserver(QObject* object);
    std::vector<std::function<void()>> handlers_;
};

// Windows.

/// The first shown window that is active.
QWidget* sceneKeyWindow();
/// The first shown window.
QWidget* sceneFirstWindow();

class CACrasher {
public:
    [[noreturn]] static void crashWithMessage(const std::string& message);
};

}  // namespace velumo
