#include <Platform/ObjectStore/Predicate.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <Platform/ObjectStore/Internal/Store.h>
#include <Platform/ObjectStore/StoredObject.h>

namespace platform {

struct Predicate::Node {
    enum class Kind { compare, conjunction, disjunction, negation, constant };

    Kind kind = Kind::constant;
    std::string key;
    Operator op = Operator::equal;
    std::vector<AttributeValue> values;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
    bool constant = true;
};

namespace {

using Node = Predicate::Node;

std::int64_t asInteger(const AttributeValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
    return std::get<std::int64_t>(value);
}

bool isIntegral(const AttributeValue& value) {
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<bool>(value);
}

bool matches(const Node& node, const Entity& entity, const std::vector<AttributeValue>& values) {
    switch (node.kind) {
        case Node::Kind::constant: return node.constant;
        case Node::Kind::negation: return !matches(*node.left, entity, values);
        case Node::Kind::conjunction:
            return matches(*node.left, entity, values) && matches(*node.right, entity, values);
        case Node::Kind::disjunction:
            return matches(*node.left, entity, values) || matches(*node.right, entity, values);
        case Node::Kind::compare: break;
    }
    const AttributeValue& stored = values[entity.requiredColumn(node.key)];
    if (node.op == Predicate::Operator::in) {
        return std::ranges::any_of(node.values, [&](const AttributeValue& value) {
            return !std::holds_alternative<std::monostate>(value) && compareValues(stored, value) == 0;
        });
    }
    const AttributeValue& value = node.values.front();
    const bool storedEmpty = std::holds_alternative<std::monostate>(stored);
    const bool valueEmpty = std::holds_alternative<std::monostate>(value);
    if (node.op == Predicate::Operator::equal || node.op == Predicate::Operator::notEqual) {
        const bool equal = storedEmpty || valueEmpty ? storedEmpty == valueEmpty : compareValues(stored, value) == 0;
        return equal == (node.op == Predicate::Operator::equal);
    }
    if (storedEmpty || valueEmpty) return false;
    const auto order = compareValues(stored, value);
    switch (node.op) {
        case Predicate::Operator::less: return order < 0;
        case Predicate::Operator::lessOrEqual: return order <= 0;
        case Predicate::Operator::greater: return order > 0;
        case Predicate::Operator::greaterOrEqual: return order >= 0;
        default: return false;
    }
}

/// Without `bindings`, the values are written in.
void appendNode(const Node& node, const Entity& entity, std::string& sql, std::vector<AttributeValue>* bindings) {
    const auto bind = [&](const AttributeValue& value) {
        if (bindings) {
            sql += '?';
            bindings->push_back(value);
        } else {
            sql += sqlLiteral(value);
        }
    };
    const auto binary = [&](std::string_view junction) {
        sql += '(';
        appendNode(*node.left, entity, sql, bindings);
        sql += junction;
        appendNode(*node.right, entity, sql, bindings);
        sql += ')';
    };
    switch (node.kind) {
        case Node::Kind::constant: sql += node.constant ? "1" : "0"; return;
        case Node::Kind::negation:
            sql += "(NOT ";
            appendNode(*node.left, entity, sql, bindings);
            sql += ')';
            return;
        case Node::Kind::conjunction: return binary(" AND ");
        case Node::Kind::disjunction: return binary(" OR ");
        case Node::Kind::compare: break;
    }
    const std::string column = sqlName(entity.columns()[entity.requiredColumn(node.key)].name);
    if (node.op == Predicate::Operator::in) {
        const bool anyValue = std::ranges::any_of(
            node.values, [](const AttributeValue& value) { return !std::holds_alternative<std::monostate>(value); });
        if (!anyValue) {
            sql += '0';
            return;
        }
        sql += "(" + column + " IS NOT NULL AND " + column + " IN (";
        bool first = true;
        for (const AttributeValue& value : node.values) {
            if (std::holds_alternative<std::monostate>(value)) continue;
            if (!std::exchange(first, false)) sql += ',';
            bind(value);
        }
        sql += "))";
        return;
    }
    const AttributeValue& value = node.values.front();
    if (node.op == Predicate::Operator::equal || node.op == Predicate::Operator::notEqual) {
        sql += column + (node.op == Predicate::Operator::equal ? " IS " : " IS NOT ");
        bind(value);
        return;
    }
    if (std::holds_alternative<std::monostate>(value)) {
        sql += '0';
        return;
    }
    static constexpr std::string_view symbols[] = {"", "", " < ", " <= ", " > ", " >= "};
    // Decimals are stored as text, which does not order by value.
    const bool numeric = entity.columns()[entity.requiredColumn(node.key)].type == AttributeType::decimal;
    sql += "(" + column + " IS NOT NULL AND " + (numeric ? "CAST(" + column + " AS REAL)" : column) +
           std::string(symbols[static_cast<int>(node.op)]) + (numeric ? "CAST(" : "");
    bind(value);
    sql += numeric ? " AS REAL))" : ")";
}

}  // namespace

std::partial_ordering compareValues(const AttributeValue& left, const AttributeValue& right) {
    const bool leftEmpty = std::holds_alternative<std::monostate>(left);
    const bool rightEmpty = std::holds_alternative<std::monostate>(right);
    if (leftEmpty || rightEmpty) return rightEmpty <=> leftEmpty;
    if (isIntegral(left) && isIntegral(right)) return asInteger(left) <=> asInteger(right);
    if (left.index() != right.index()) return std::partial_ordering::unordered;
    return std::visit(
        [&](const auto& value) -> std::partial_ordering {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return std::partial_ordering::equivalent;
            } else {
                return value <=> std::get<T>(right);
            }
        },
        left);
}

Predicate Predicate::compare(std::string key, Operator op, AttributeValue value) {
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::compare;
    node->key = std::move(key);
    node->op = op;
    node->values.push_back(std::move(value));
    return Predicate(std::move(node));
}

Predicate Predicate::equal(std::string key, const StoredObject* object) {
    return equal(std::move(key), object ? AttributeValue(object->objectId().row) : AttributeValue());
}

Predicate Predicate::in(std::string key, std::vector<AttributeValue> values) {
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::compare;
    node->key = std::move(key);
    node->op = Operator::in;
    node->values = std::move(values);
    return Predicate(std::move(node));
}

Predicate Predicate::constant(bool value) {
    auto node = std::make_shared<Node>();
    node->constant = value;
    return Predicate(std::move(node));
}

Predicate operator&&(Predicate left, Predicate right) {
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::conjunction;
    node->left = std::move(left.node_);
    node->right = std::move(right.node_);
    return Predicate(std::move(node));
}

Predicate operator||(Predicate left, Predicate right) {
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::disjunction;
    node->left = std::move(left.node_);
    node->right = std::move(right.node_);
    return Predicate(std::move(node));
}

Predicate operator!(Predicate predicate) {
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::negation;
    node->left = std::move(predicate.node_);
    return Predicate(std::move(node));
}

bool Predicate::evaluate(const Entity& entity, const std::vector<AttributeValue>& values) const {
    return matches(*node_, entity, values);
}

void Predicate::appendSql(const Entity& entity, std::string& sql, std::vector<AttributeValue>& bindings) const {
    appendNode(*node_, entity, sql, &bindings);
}

std::string Predicate::literalSql(const Entity& entity) const {
    std::string sql;
    appendNode(*node_, entity, sql, nullptr);
    return sql;
}

}  // namespace platform
