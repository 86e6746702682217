'''A Bluetooth daemon with one adapter and checkout beacons in its air, for the tests of the radio.

It extends the adapter and device objects of dbusmock's bluez5 template with the daemon's GATT objects (services,
characteristics and descriptors) and with what a beacon does: it advertises while the adapter discovers, answers a
challenge on "F002" and "F004", and reassembles a long code from the frames written to "F005", with a status on "F006".
Its own methods, on org.bluez.Mock, add beacons, switch the adapter's power and tell what the beacons received.
'''

import random

import dbus
import dbus.service
from gi.repository import GLib

from dbusmock import mockobject
from dbusmock.templates import bluez5
from dbusmock.templates.bluez5 import (  # noqa: F401 (the template's own methods)
    AddAdapter, AddDevice, RemoveAdapter, RemoveAdapterWithDevices, PairDevice, BlockDevice, ConnectDevice,
    DisconnectDevice, BUS_NAME, MAIN_OBJ, SYSTEM_BUS, IS_OBJECT_MANAGER, BLUEZ_MOCK_IFACE, ADAPTER_IFACE,
    DEVICE_IFACE)

GATT_SERVICE_IFACE = 'org.bluez.GattService1'
GATT_CHRC_IFACE = 'org.bluez.GattCharacteristic1'
GATT_DESC_IFACE = 'org.bluez.GattDescriptor1'
OBJECT_MANAGER_IFACE = 'org.freedesktop.DBus.ObjectManager'

FRAME_SIZE = 20
BASE = '0000{:04x}-0000-1000-8000-00805f9b34fb'

beacons = {}


def load(mock, parameters):
    bluez5.load(mock, parameters)


def emit_properties(obj, interface, changed):
    obj.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as', [interface, changed, []])


def set_property(obj, interface, name, value):
    obj.props[interface][name] = value
    emit_properties(obj, interface, {name: value})


def adapter_of(device):
    return mockobject.objects[str(device.props[DEVICE_IFACE]['Adapter'])]


class Beacon:
    def __init__(self, path, service, major, minor, rssi):
        self.path = path
        self.service = service
        self.major = major
        self.minor = minor
        self.rssi = rssi
        self.turn = 0
        self.notifying = set()
        self.characteristics = {}
        self.received = {'challenges': [], 'shortCodes': [], 'longCodes': []}
        self.transfer = None
        self.random = random.Random(1)

    def advertise(self):
        device = mockobject.objects.get(self.path)
        if device is None:
            return False
        adapter = adapter_of(device)
        if adapter.props[ADAPTER_IFACE]['Powered'] and adapter.props[ADAPTER_IFACE]['Discovering']:
            self.turn += 1
            # A reading that changes at every turn, as the daemon reports one only when it differs.
            rssi = self.rssi + (self.turn % 2)
            payload = [0x01, self.major >> 8, self.major & 0xFF, self.minor >> 8, self.minor & 0xFF, 0x01]
            changed = {
                'RSSI': dbus.Int16(rssi, variant_level=1),
                'ManufacturerData': dbus.Dictionary({dbus.UInt16(0xFAFA): dbus.Array(payload, signature='y')},
                                                    signature='qv', variant_level=1),
            }
            device.props[DEVICE_IFACE].update(changed)
            emit_properties(device, DEVICE_IFACE, changed)
        return True

    def notify(self, short, value):
        path = self.characteristics.get(short)
        if path is None or path not in self.notifying or path not in mockobject.objects:
            return
        chrc = mockobject.objects[path]
        set_property(chrc, GATT_CHRC_IFACE, 'Value', dbus.Array(value, signature='y', variant_level=1))

    def written(self, short, value):
        if short == 0xF001:
            self.received['challenges'].append(bytes(value))
            response = [byte ^ 0x5A for byte in reversed(value)]
            self.notify(0xF002, response)
            self.notify(0xF004, [self.random.randrange(256) for _ in range(16)])
        elif short == 0xF003:
            self.received['shortCodes'].append(bytes(value))
        elif short == 0xF005:
            self.take_frame(list(value))
        else:
            raise dbus.exceptions.DBusException('Write not permitted', name='org.bluez.Error.NotPermitted')

    def take_frame(self, frame):
        if len(frame) != FRAME_SIZE:
            return
        if frame[0] & 0x80:
            if frame[0] & 0x40:
                self.transfer = {'length': frame[1] | frame[2] << 8, 'data': [], 'size': 0, 'burst': []}
            if self.transfer is None:
                return
            self.transfer['size'] = frame[0] & 0x3F
            self.transfer['burst'] = [frame]
        else:
            if self.transfer is None or not self.transfer['burst'] or frame[0] != len(self.transfer['burst']):
                return
            self.transfer['burst'].append(frame)
        if len(self.transfer['burst']) < self.transfer['size']:
            return
        for taken in self.transfer['burst']:
            self.transfer['data'].extend(taken[3:] if taken[0] & 0xC0 == 0xC0 else taken[1:])
        status = [0x01, len(self.transfer['burst']) - 1, FRAME_SIZE]
        if len(self.transfer['data']) >= self.transfer['length']:
            self.received['longCodes'].append(bytes(self.transfer['data'][:self.transfer['length']]))
            self.transfer = None
        else:
            self.transfer['burst'] = []
        self.notify(0xF006, status)


def beacon_of(chrc):
    return beacons[chrc.beacon_path]


@dbus.service.method(GATT_CHRC_IFACE, in_signature='a{sv}', out_signature='ay')
def ReadValue(chrc, _options):
    beacon = beacon_of(chrc)
    values = {0xF010: list(range(16)), 0xF011: [beacon.major >> 8, beacon.major & 0xFF],
              0xF012: [beacon.minor >> 8, beacon.minor & 0xFF]}
    if chrc.short not in values:
        raise dbus.exceptions.DBusException('Read not permitted', name='org.bluez.Error.NotPermitted')
    return dbus.Array(values[chrc.short], signature='y')


@dbus.service.method(GATT_CHRC_IFACE, in_signature='aya{sv}', out_signature='')
def WriteValue(chrc, value, _options):
    beacon_of(chrc).written(chrc.short, list(value))


@dbus.service.method(GATT_CHRC_IFACE, in_signature='', out_signature='')
def StartNotify(chrc):
    beacon_of(chrc).notifying.add(chrc.path)
    set_property(chrc, GATT_CHRC_IFACE, 'Notifying', dbus.Boolean(True, variant_level=1))


@dbus.service.method(GATT_CHRC_IFACE, in_signature='', out_signature='')
def StopNotify(chrc):
    beacon_of(chrc).notifying.discard(chrc.path)
    set_property(chrc, GATT_CHRC_IFACE, 'Notifying', dbus.Boolean(False, variant_level=1))


def add_object(path, interface, properties, methods):
    manager = mockobject.objects['/']
    manager.AddObject(path, interface, properties, methods)
    manager.EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
                       [dbus.ObjectPath(path), {interface: properties}])
    return mockobject.objects[path]


def add_gatt(beacon):
    '''The objects that the daemon adds once it has resolved the services of a connected beacon.'''
    characteristics = [(0xF001, ['write']), (0xF002, ['notify']), (0xF003, ['write']), (0xF004, ['notify']),
                       (0xF005, ['write-without-response']), (0xF006, ['notify']), (0xF010, ['read']),
                       (0xF011, ['read']), (0xF012, ['read'])]
    info = beacon.path + '/service0001'
    if info not in mockobject.objects:
        add_object(info, GATT_SERVICE_IFACE, {
            'UUID': dbus.String(BASE.format(0x180A), variant_level=1),
            'Device': dbus.ObjectPath(beacon.path, variant_level=1),
            'Primary': dbus.Boolean(True, variant_level=1)}, [])
    service = beacon.path + '/service0010'
    if service in mockobject.objects:
        return
    add_object(service, GATT_SERVICE_IFACE, {
        'UUID': dbus.String(BASE.format(0xF000), variant_level=1),
        'Device': dbus.ObjectPath(beacon.path, variant_level=1),
        'Primary': dbus.Boolean(True, variant_level=1)}, [])
    handle = 0x11
    for short, flags in characteristics:
        path = f'{service}/char{handle:04x}'
        chrc = add_object(path, GATT_CHRC_IFACE, {
            'UUID': dbus.String(BASE.format(short), variant_level=1),
            'Service': dbus.ObjectPath(service, variant_level=1),
            'Flags': dbus.Array(flags, signature='s', variant_level=1),
            'Value': dbus.Array([], signature='y', variant_level=1),
            'Notifying': dbus.Boolean(False, variant_level=1)}, [
                ('ReadValue', 'a{sv}', 'ay', ReadValue),
                ('WriteValue', 'aya{sv}', '', WriteValue),
                ('StartNotify', '', '', StartNotify),
                ('StopNotify', '', '', StopNotify)])
        chrc.beacon_path = beacon.path
        chrc.short = short
        chrc.path = path
        beacon.characteristics[short] = path
        if 'notify' in flags:
            add_object(f'{path}/desc{handle + 1:04x}', GATT_DESC_IFACE, {
                'UUID': dbus.String(BASE.format(0x2902), variant_level=1),
                'Characteristic': dbus.ObjectPath(path, variant_level=1)}, [])
        handle += 3


@dbus.service.method(DEVICE_IFACE, in_signature='', out_signature='')
def Connect(device):
    beacon = beacons[device.path]
    if not adapter_of(device).props[ADAPTER_IFACE]['Powered']:
        raise dbus.exceptions.DBusException('Resource Not Ready', name='org.bluez.Error.Failed')
    if device.props[DEVICE_IFACE]['Connected']:
        raise dbus.exceptions.DBusException('Already Connected', name='org.bluez.Error.AlreadyConnected')
    set_property(device, DEVICE_IFACE, 'Connected', dbus.Boolean(True, variant_level=1))
    add_gatt(beacon)
    # The daemon adds the services it resolved to those it heard advertised, in an order of its own.
    uuids = [BASE.format(0x180A), BASE.format(0xF000), beacon.service]
    set_property(device, DEVICE_IFACE, 'UUIDs', dbus.Array(uuids, signature='s', variant_level=1))
    set_property(device, DEVICE_IFACE, 'ServicesResolved', dbus.Boolean(True, variant_level=1))


def drop_link(device):
    beacon = beacons[device.path]
    beacon.notifying.clear()
    beacon.transfer = None
    if device.props[DEVICE_IFACE]['Connected']:
        emit_properties(device, DEVICE_IFACE, {
            'ServicesResolved': dbus.Boolean(False, variant_level=1),
            'Connected': dbus.Boolean(False, variant_level=1)})
    device.props[DEVICE_IFACE]['ServicesResolved'] = dbus.Boolean(False, variant_level=1)
    device.props[DEVICE_IFACE]['Connected'] = dbus.Boolean(False, variant_level=1)


@dbus.service.method(DEVICE_IFACE, in_signature='', out_signature='')
def Disconnect(device):
    if not device.props[DEVICE_IFACE]['Connected']:
        raise dbus.exceptions.DBusException('Not Connected', name='org.bluez.Error.NotConnected')
    drop_link(device)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='sssqqn', out_signature='s')
def AddBeacon(self, adapter_name, address, service, major, minor, rssi):
    '''Adds a beacon that advertises `service` every 100 ms; returns its path.'''
    path = self.AddDevice(adapter_name, address, 'Checkout')
    device = mockobject.objects[path]
    device.AddMethods(DEVICE_IFACE, [('Connect', '', '', Connect), ('Disconnect', '', '', Disconnect)])
    set_property(device, DEVICE_IFACE, 'UUIDs', dbus.Array([service], signature='s', variant_level=1))
    beacons[path] = Beacon(path, service, major, minor, rssi)
    GLib.timeout_add(100, beacons[path].advertise)
    return path


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='sb', out_signature='')
def SetPowered(self, adapter_name, powered):
    '''Switches the adapter as the daemon does: links go down first, then discovery ends.'''
    adapter = mockobject.objects['/org/bluez/' + adapter_name]
    if not powered:
        for path in beacons:
            if path.startswith(adapter.path + '/') and path in mockobject.objects:
                drop_link(mockobject.objects[path])
        adapter.props[ADAPTER_IFACE]['Discovering'] = dbus.Boolean(False, variant_level=1)
    changed = {'Powered': dbus.Boolean(powered, variant_level=1)}
    if not powered:
        changed['Discovering'] = dbus.Boolean(False, variant_level=1)
    adapter.props[ADAPTER_IFACE]['Powered'] = changed['Powered']
    emit_properties(adapter, ADAPTER_IFACE, changed)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='ss', out_signature='as')
def Received(self, path, kind):
    '''What the beacon received of one kind, each in hexadecimal.'''
    return [value.hex() for value in beacons[path].received[kind]]


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='', out_signature='s')
def Filter(self):
    '''The discovery filter that the adapter holds, as text.'''
    adapter = mockobject.objects['/org/bluez/hci0']
    return repr(adapter.props[ADAPTER_IFACE].get('DiscoveryFilter'))


