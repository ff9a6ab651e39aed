#!/usr/bin/python3
"""Modbus ASCII slave for the driver tests, served by pymodbus on a tty path.

Usage: ascii_peer.py PORT [STATION]

Station STATION (default 1) has 100 coils and 100 holding registers from
address 0; register i starts at 1000 + i, coil i at i % 2. Anything beyond
address 99 is answered with exception 2. Prints "ready" once the port is
open and serves until its standard input closes.
"""
import asyncio
import logging
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server.async_io import ModbusSerialServer
from pymodbus.transaction import ModbusAsciiFramer


async def main(port, station):
    logging.disable(logging.CRITICAL)
    slave = ModbusSlaveContext(
        co=ModbusSequentialDataBlock(0, [i % 2 for i in range(100)]),
        hr=ModbusSequentialDataBlock(0, [1000 + i for i in range(100)]),
        di=ModbusSequentialDataBlock(0, [0] * 100),
        ir=ModbusSequentialDataBlock(0, [0] * 100),
        zero_mode=True,
    )
    context = ModbusServerContext(slaves={station: slave}, single=False)
    server = ModbusSerialServer(context, framer=ModbusAsciiFramer, port=port, baudrate=19200,
                                bytesize=8, parity="N", stopbits=1, timeout=0.05,
                                auto_reconnect=False)
    await server.start()
    serving = asyncio.create_task(server.serve_forever())
    print("ready", flush=True)
    loop = asyncio.get_running_loop()
    await loop.run_in_executor(None, sys.stdin.read)
    serving.cancel()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1))
